#pragma once
// TopicDib: the topic chooser's picture (window 500). It shows an activity's topics in two
// columns and selects one with the mouse, the arrow and paging keys or a letter ("a" is the
// first topic); every selection moves the activity's grow bar to that level at once.

#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdint>

class CGrowBar;

class TopicDib : public QWidget {
public:
    static constexpr int kId = 500;
    static constexpr int kMargin = 3; // left, top and right; none below

    // The selection starts at the bar's level; the pictures of `kind` (0 Rebus, 1 Air Show,
    // 2 Clue Central, 3 Stadium) are loaded, CResourceException when missing.
    TopicDib(int32_t kind, CGrowBar *bar);

    // Becomes the child `id` of `parent`, centred across it 30 pixels from its top.
    void Create(QWidget *parent, int id);

    // Selects topic `index`; outside the topics it is clamped when `clamp` is set and ignored
    // otherwise. The bar follows.
    void Select(int32_t index, int clamp);
    // Selects the topic under a point, clamped.
    void SelectPoint(const QPoint &point);

    int32_t GetKind() const { return kind_; }
    int32_t GetSelection() const { return selection_; }
    int32_t GetOpeningSelection() const { return openingSelection_; }
    int32_t GetTopicCount() const { return firstRows_ + secondRows_; }
    int32_t GetRowHeight() const { return rowHeight_; }
    int32_t GetSplitX() const { return splitX_; }
    // Topic `index`'s rectangle in the picture.
    QRect TopicRect(int32_t index) const;
    QSize PictureSize() const { return listPicture_.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int32_t kind_;
    CGrowBar *bar_;
    int32_t selection_ = 0;
    int32_t openingSelection_ = 0;
    int32_t firstRows_ = 1;
    int32_t secondRows_ = 0;
    int32_t rowHeight_ = 1;
    int32_t splitX_ = 0;
    QRect firstRow_;
    QRect secondRow_;
    QImage listPicture_;
    QImage highlightPicture_;
    bool captured_ = false;
};
