/*
 * Makes the selected row of a list readable in two stages. Install adjusts the highlight colours
 * in the list's palette once, and paint then draws each row with the palette it is given. paint
 * takes the focus state away, lets the virtual PaintRow draw the row and adds the dotted outline
 * on top, so a subclass changes the row but not the focus mark. A palette set on the list later
 * needs MakeSelectionReadable again.
 */
#include "platform/qt/dialogs/ReadableListDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Turns an sRGB channel of 0 to 255 into linear light of 0 to 1, as the luminance weights below
// expect.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor &c) {
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

QPalette::ColorGroup GroupOf(const QStyleOptionViewItem &option) {
    if ((option.state & QStyle::State_Enabled) == 0) {
        return QPalette::Disabled;
    }
    return (option.state & QStyle::State_Active) != 0 ? QPalette::Active : QPalette::Inactive;
}

} // namespace

ReadableListDelegate::ReadableListDelegate(QAbstractItemView *list) : QStyledItemDelegate(list) {}

void ReadableListDelegate::Install(QAbstractItemView *list, ReadableListDelegate *delegate) {
    MakeSelectionReadable(list);
    // The view does not take ownership of a delegate, so the default one is made a child of the
    // list and goes with it.
    list->setItemDelegate(delegate != nullptr ? delegate : new ReadableListDelegate(list));
}

double ReadableListDelegate::Contrast(const QColor &a, const QColor &b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void ReadableListDelegate::MakeSelectionReadable(QWidget *widget) {
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        QColor back = palette.color(group, QPalette::Highlight);
        const bool lightText = RelativeLuminance(text) > RelativeLuminance(back);
        // Only the highlight moves, away from the text's brightness. Under white text it stops at
        // a luminance of about 1.05 / 5.5 - 0.05 = 0.14. The step limit ends the loop where the
        // colour can no longer change, as black cannot be made lighter by a factor.
        for (int step = 0; step < 100 && Contrast(text, back) < kHighlightContrast; ++step) {
            back = lightText ? back.darker(104) : back.lighter(104);
        }
        palette.setColor(group, QPalette::Highlight, back);
    }
    widget->setPalette(palette);
}

void ReadableListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    QStyleOptionViewItem unmarked = option;
    unmarked.state &= ~QStyle::State_HasFocus;
    PaintRow(painter, unmarked, index);
    if ((option.state & QStyle::State_HasFocus) == 0) {
        return;
    }
    painter->save();
    painter->setPen(QPen(TextColour(option), 1, Qt::DotLine));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height: for a row of 100 by
    // 16 the rectangle is 99 by 15, and the outline stays inside the row.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void ReadableListDelegate::PaintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
    QStyledItemDelegate::paint(painter, option, index);
}

void ReadableListDelegate::DrawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // Must follow initStyleOption, which fills the text in from the index.
    plain.text.clear();
    const QWidget *view = option.widget;
    QStyle *style = view != nullptr ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
}

QColor ReadableListDelegate::TextColour(const QStyleOptionViewItem &option) {
    return option.palette.color(GroupOf(option), (option.state & QStyle::State_Selected) != 0
                                                     ? QPalette::HighlightedText
                                                     : QPalette::Text);
}
