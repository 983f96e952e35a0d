#pragma once
// ReadableListDelegate: draws the rows of a dialog's list box so that the selected row's text
// reads clearly on its highlight, in focus and out of it. The highlight is the style's own, of
// its hue, made dark enough (light enough under dark text) to read at 5.5:1 by its colours,
// which leaves the drawn letters, whose brightest pixels fall a little short of the text colour,
// above 5:1. The row with the focus is marked by a dotted outline along its edge: the style's
// own mark is a translucent gradient laid over the row, which tints the highlight under the
// letters towards the style's lighter blue.

#include <QColor>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QPainter;
class QWidget;

class ReadableListDelegate : public QStyledItemDelegate {
public:
    // The contrast the selected text has on its highlight, by their colours.
    static constexpr double kHighlightContrast = 5.5;

    explicit ReadableListDelegate(QAbstractItemView *list);

    // Gives `list` the readable highlight and this delegate (or `delegate`, one made for it).
    static void Install(QAbstractItemView *list, ReadableListDelegate *delegate = nullptr);

    // Gives `widget`'s palette the readable highlight, in the active and the inactive group.
    static void MakeSelectionReadable(QWidget *widget);

    // WCAG 2 contrast of two colours, 1 to 21.
    static double Contrast(const QColor &a, const QColor &b);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const final;

protected:
    // Draws the row as the style does, `option` carrying no focus: a list that lays out its
    // text itself draws the background through DrawBackground and its text in TextColour.
    virtual void PaintRow(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const;

    // The style's background and selection of the row, without its text.
    void DrawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const;

    // The colour of the row's text in the state `option` gives.
    static QColor TextColour(const QStyleOptionViewItem &option);
};
