#pragma once
// CTrackbar: the adult options' owner-drawn horizontal slider. It takes over a scroll-bar
// placeholder of a dialog template (its place, name and tab order) and draws a sunken channel,
// tick marks and a thumb from bitmap 1011 itself.
//
// Geometry: `stepX100` is the pixel distance between two positions times 100, the channel
// L = MulDiv(range, stepX100, 100) pixels long, centred in the client area at (originX,
// originY). Positions and pixels convert with MulDiv, which rounds halves away from zero, so a
// thumb released between two positions snaps to the nearer one. A slider too narrow for its
// range (or with an empty range) gets a step of 0: its thumb stays at the origin and a release
// keeps the position, where a division by zero would otherwise make it minimum - 1.
//
// It tells its owner through the sink set with SetParentSink, as the system's sliders send
// their dialog private messages (shell/CDialogSlider.h): Up or Down pressed, the focus gained,
// and the new position when the user changed it (arrow keys, or any release of the left button)
// and `notify` is set.
//
// Painting changes no state: the thumb's place is kept by whatever moves it.

#include "shell/CDialogSlider.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <cstdint>

class CTrackbar : public CDialogSlider {
public:
    static constexpr int32_t kThumbBitmap = 1011;
    static constexpr int kThumbWidth = 9;
    static constexpr int kThumbHeight = 16;
    // Source x of the three frames in the thumb bitmap.
    static constexpr int kNormalFrame = 0;
    static constexpr int kPressedFrame = 9;
    static constexpr int kFocusedFrame = 18;

    // The system colours the slider draws with.
    static constexpr QRgb kFaceColor = 0xFFC0C0C0;
    static constexpr QRgb kShadowColor = 0xFF808080;
    static constexpr QRgb kHighlightColor = 0xFFFFFFFF;
    static constexpr QRgb kBlackColor = 0xFF000000;

    CTrackbar();
    ~CTrackbar() override;

    // Takes over the control `id` of `parent` (a widget named by the id, as QtDialogBuilder
    // names them): 0 when there is none. A start of 0 or outside minimum..maximum becomes the
    // minimum; a tick step of 0 becomes 1.
    int Init(int id, QWidget *parent, int32_t minimum, int32_t maximum, int32_t start,
             int32_t tickStep, int notify);

    int32_t GetPos() const { return pos_; }
    // A position outside the range gives -1 and changes nothing; else the previous position.
    int32_t SetPos(int32_t position, int redraw);
    void SetBorder(int flag) {
        border_ = flag;
        update();
    }

    int32_t GetMinimum() const { return minimum_; }
    int32_t GetMaximum() const { return maximum_; }
    int32_t GetStepX100() const { return stepX100_; }
    int32_t GetThumbX() const { return thumbX_; }
    int GetOriginX() const { return originX_; }
    int GetOriginY() const { return originY_; }
    bool IsDragging() const { return dragging_; }
    const QImage &GetThumbBitmap() const { return thumbBitmap_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int32_t Range() const { return maximum_ - minimum_; }
    int32_t ChannelLength() const;
    int32_t ThumbXForPos() const;

    int32_t pos_ = 0;
    int32_t stepX100_ = 0;
    int32_t thumbX_ = 0;
    QPoint dragPoint_;
    QImage thumbBitmap_;
    int32_t tickStep_ = 1;
    int notify_ = 0;
    int originY_ = 0;
    int originX_ = 0;
    int win95Look_ = 0;
    int border_ = 1;
    int32_t minimum_ = 0;
    int32_t maximum_ = 0;
    bool dragging_ = false;
};
