/*
 * Shows topics in two columns as one picture and lets the mouse or keyboard choose among them.
 * Topics are numbered from 0 down the first column and then on down the second. Input is turned
 * into an index and passed to Select, which applies the range rule, repaints and sets the grow
 * bar. Painting lays the matching piece of a highlight picture over the list.
 */
#include "shell/TopicDib.h"

#include "resources/GrowSlidePictures.h"
#include "shell/CGrowBar.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TopicDib::TopicDib(int32_t kind, CGrowBar *bar) : kind_(kind), bar_(bar) {
    const resources::TopicLayout &layout = resources::GetTopicLayout(kind);
    firstRows_ = layout.firstColumnRows;
    secondRows_ = layout.secondColumnRows;
    // The bar counts from 1 and the selection from 0: a bar value of 3 opens on index 2.
    selection_ = openingSelection_ = bar_->GetValue() - 1;
    listPicture_ = LoadPictureResource(layout.listId);
    highlightPicture_ = LoadPictureResource(layout.highlightId);

    const int32_t usableWidth = listPicture_.width() - 2 * kMargin;
    const int32_t usableHeight = listPicture_.height() - kMargin;
    // Every activity splits its columns at half the usable width.
    splitX_ = usableWidth / 2 + kMargin;
    // The division rounds down, so pixels left over stay unused below the last row.
    rowHeight_ = usableHeight / firstRows_;
    // A QRect made from two points includes both corners, hence the -1 on the right and bottom.
    firstRow_ = QRect(QPoint(kMargin, kMargin), QPoint(splitX_ - 1, kMargin + rowHeight_ - 1));
    secondRow_ = QRect(QPoint(splitX_, kMargin),
                       QPoint(kMargin + usableWidth - 1, kMargin + rowHeight_ - 1));
    setFocusPolicy(Qt::StrongFocus);
}

void TopicDib::Create(QWidget *parent, int id) {
    setParent(parent);
    setObjectName(QString::number(id));
    setCursor(Qt::ArrowCursor);
    setGeometry(parent->width() / 2 - listPicture_.width() / 2, 30, listPicture_.width(),
                listPicture_.height());
    show();
}

QRect TopicDib::TopicRect(int32_t index) const {
    if (index < firstRows_) {
        return firstRow_.translated(0, index * rowHeight_);
    }
    return secondRow_.translated(0, (index - firstRows_) * rowHeight_);
}

void TopicDib::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawImage(0, 0, listPicture_);
    const QRect selected = TopicRect(selection_);
    // The same rectangle serves as source and target, so the highlight picture must have the list
    // picture's layout.
    painter.drawImage(selected.topLeft(), highlightPicture_, selected);
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(selected.adjusted(-1, -1, 0, 0));
    }
}

// With a nonzero clamp an index out of range moves to the nearest end; with 0 it is ignored. An
// unchanged selection returns before the bar is set again, which matters while a drag stays within
// one topic.
void TopicDib::Select(int32_t index, int clamp) {
    const int32_t count = GetTopicCount();
    if (index < 0) {
        if (clamp == 0) {
            return;
        }
        index = 0;
    }
    if (index >= count) {
        if (clamp == 0) {
            return;
        }
        index = count - 1;
    }
    if (index == selection_) {
        return;
    }
    selection_ = index;
    update();
    bar_->SetValue(selection_ + 1, 1, 0);
}

void TopicDib::SelectPoint(const QPoint &point) {
    const bool second = point.x() > splitX_;
    int32_t row = 0;
    // Points above the rows take the first row and points below them the column's last, so a drag
    // outside the list still selects.
    if (point.y() < kMargin) {
        row = 0;
    } else if (point.y() < rowHeight_ * firstRows_ + kMargin) {
        row = (point.y() - kMargin) / rowHeight_;
    } else {
        row = (second ? secondRows_ : firstRows_) - 1;
    }
    Select(row + (second ? firstRows_ : 0), 1);
}

void TopicDib::mousePressEvent(QMouseEvent *event) {
    setFocus(Qt::MouseFocusReason);
    captured_ = true;
    SelectPoint(event->position().toPoint());
}

void TopicDib::mouseMoveEvent(QMouseEvent *event) {
    if (captured_) {
        SelectPoint(event->position().toPoint());
    }
}

void TopicDib::mouseReleaseEvent(QMouseEvent *) {
    captured_ = false;
}

void TopicDib::keyPressEvent(QKeyEvent *event) {
    const int32_t r1 = firstRows_;
    const int32_t r2 = secondRows_;
    const bool inSecond = selection_ >= r1;
    switch (event->key()) {
    case Qt::Key_PageUp:
        Select(inSecond ? r1 : 0, 1);
        break;
    case Qt::Key_Home:
        Select(0, 1);
        break;
    case Qt::Key_PageDown:
        Select(inSecond ? r1 + r2 - 1 : r1 - 1, 1);
        break;
    case Qt::Key_End:
        Select(r1 + r2 - 1, 1);
        break;
    case Qt::Key_Left:
        // From the first column the index is negative and, without clamping, the key does nothing.
        Select(selection_ - r1, 0);
        break;
    case Qt::Key_Right:
        // Clamping from the first column covers a shorter second one: with columns of 6 and 5 and
        // 11 topics, index 5 leads to 11 and is brought back to 10. From the second column, index
        // 6 would lead to 12 and is ignored.
        Select(selection_ + r1, inSecond ? 0 : 1);
        break;
    case Qt::Key_Up:
        Select(selection_ - 1, 1);
        break;
    case Qt::Key_Down:
        Select(selection_ + 1, 1);
        break;
    default: {
        // A letter picks its topic: "a" or "A" the first.
        const QString text = event->text();
        if (text.size() == 1 && text[0].unicode() < 128 && text[0].isLetter()) {
            // "c" gives index 2; a letter beyond the last topic changes nothing but is still
            // consumed.
            Select(text[0].toLower().unicode() - 'a', 0);
            break;
        }
        QWidget::keyPressEvent(event);
        return;
    }
    }
    event->accept();
}

void TopicDib::focusInEvent(QFocusEvent *event) {
    // The dotted focus rectangle is drawn only with focus, so gaining it needs a repaint.
    update();
    QWidget::focusInEvent(event);
}

void TopicDib::focusOutEvent(QFocusEvent *event) {
    update();
    QWidget::focusOutEvent(event);
}
