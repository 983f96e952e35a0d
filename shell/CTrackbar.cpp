/*
 * Draws a horizontal slider and turns mouse and keyboard input into a position within a range.
 * Init comes first: it takes the placeholder's place and works out from the widget's size the
 * pixel step and the origin that painting, hit tests and dragging share. The position and the
 * thumb's pixel offset are kept apart: a drag moves only the offset, and the release turns it back
 * into a position. The handlers change this state and ask for a repaint, and paintEvent only reads
 * it.
 */
#include "shell/CTrackbar.h"

#include "platform/MulDiv.h"
#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "shell/FrameBackground.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Fills the 4-connected area of the colour at `seed` with `color` (the system's surface flood
// fill).
void FloodFill(QImage &image, QPoint seed, QRgb color) {
    if (!image.rect().contains(seed)) {
        return;
    }
    const QRgb target = image.pixel(seed);
    // Filling a colour with itself would never end: a filled pixel would still match the target
    // and be pushed again and again.
    if (target == color) {
        return;
    }
    std::vector<QPoint> stack{seed};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        // Neighbours are pushed unchecked, and one pixel can be pushed several times, so the
        // bounds and the colour are tested here.
        if (!image.rect().contains(p) || image.pixel(p) != target) {
            continue;
        }
        image.setPixel(p, color);
        stack.push_back(p + QPoint(1, 0));
        stack.push_back(p + QPoint(-1, 0));
        stack.push_back(p + QPoint(0, 1));
        stack.push_back(p + QPoint(0, -1));
    }
}

// Draws a polyline of horizontal and vertical segments as the system's LineTo does: each
// segment from its start up to, not including, its end.
class LineDrawer {
public:
    explicit LineDrawer(QPainter &painter) : painter_(painter) {}
    void MoveTo(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void LineTo(int x, int y, QRgb color) {
        if (y == y_) {
            // Going left, the rectangle starts one pixel after the end: from 10 to 4 it covers 5
            // to 10, which keeps the start and leaves out the end.
            painter_.fillRect(QRect(x < x_ ? x + 1 : x_, y, std::abs(x - x_), 1),
                              QColor::fromRgb(color));
        } else if (x == x_) {
            painter_.fillRect(QRect(x, y < y_ ? y + 1 : y_, 1, std::abs(y - y_)),
                              QColor::fromRgb(color));
        }
        x_ = x;
        y_ = y;
    }

private:
    QPainter &painter_;
    int x_ = 0;
    int y_ = 0;
};

} // namespace

CTrackbar::CTrackbar() {
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    thumbBitmap_ = FrameBackground::LoadProgramBitmap(kThumbBitmap);
    if (!thumbBitmap_.isNull()) {
        // The thumb's surroundings take the dialog's face colour.
        FloodFill(thumbBitmap_, QPoint(0, 15), kFaceColor);
    }
}

CTrackbar::~CTrackbar() = default;

int CTrackbar::Init(int id, QWidget *parent, int32_t minimum, int32_t maximum, int32_t start,
                    int32_t tickStep, int notify) {
    if (parent == nullptr) {
        return 0;
    }
    QWidget *placeholder = QtDialogBuilder::Control<QWidget>(parent, id);
    if (placeholder == nullptr || placeholder == this) {
        return 0;
    }
    // Must come before width() and height() are read, as the step and the origin depend on the
    // size taken over from the placeholder.
    QtDialogBuilder::ReplaceControl(placeholder, this);

    minimum_ = minimum;
    maximum_ = maximum;
    if (start == 0 || start > maximum || start < minimum) {
        start = minimum;
    }
    const int w = width();
    const int h = height();
    // The division drops the remainder before the factor 100 is applied, so the step is a whole
    // number of pixels. A width of 215 and a range of 10 give 207 / 10 = 20, a step of 2000 and a
    // channel of 200 pixels; originX_ is then (215 - 200 - 8) >> 1 = 3.
    const int32_t range = Range();
    // A range of 0, or a slider too narrow for it, has no step.
    stepX100_ = range > 0 ? std::max(0, (w - 8) / range) * 100 : 0;
    // ThumbXForPos reads the position, the minimum and the step, so all three are set before it is
    // called.
    pos_ = start;
    thumbX_ = ThumbXForPos();
    tickStep_ = tickStep != 0 ? tickStep : 1;
    originX_ = (w - ChannelLength() - 8) >> 1;
    originY_ = (h - 21) >> 1;
    notify_ = notify;
    update();
    return 1;
}

int32_t CTrackbar::ChannelLength() const {
    return Range() > 0 && stepX100_ > 0 ? MulDiv(Range(), stepX100_, 100) : 0;
}

int32_t CTrackbar::ThumbXForPos() const {
    return stepX100_ > 0 ? MulDiv(pos_ - minimum_, stepX100_, 100) : 0;
}

// Sends no message to the owner. During a drag the thumb stays with the mouse, and the release
// replaces the position set here with the one under the thumb.
int32_t CTrackbar::SetPos(int32_t position, int redraw) {
    if (position < minimum_ || position > maximum_) {
        return -1;
    }
    const int32_t previous = pos_;
    pos_ = position;
    if (!dragging_) {
        thumbX_ = ThumbXForPos();
    }
    if (redraw != 0) {
        update();
    }
    return previous;
}

void CTrackbar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const bool enabled = isEnabled();
    const QRgb dark = enabled ? kBlackColor : kShadowColor;
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), QColor::fromRgb(kFaceColor));

    LineDrawer lines(painter);
    if (border_ != 0) {
        // Each segment leaves its end pixel to the next one, so the four together close the frame
        // without drawing a corner twice.
        lines.MoveTo(0, 0);
        lines.LineTo(w - 1, 0, kShadowColor);
        lines.LineTo(w - 1, h - 1, kShadowColor);
        lines.LineTo(0, h - 1, kShadowColor);
        lines.LineTo(0, 0, kShadowColor);
        if (win95Look_ != 0) {
            lines.MoveTo(1, h - 2);
            lines.LineTo(1, 1, kHighlightColor);
            lines.LineTo(w - 2, 1, kHighlightColor);
        }
    }

    const int x0 = originX_;
    const int y0 = originY_;
    const int l = ChannelLength();
    // The sunken channel: top and left dark, bottom and right light.
    lines.MoveTo(x0 + 4, y0 + 9);
    // The top row includes the pixel at x0 + l + 4, and the light right side drawn later stops one
    // pixel below it, so that corner stays dark.
    lines.LineTo(x0 + 4, y0 + 3, dark);
    lines.LineTo(x0 + l + 5, y0 + 3, dark);
    lines.MoveTo(x0 + 5, y0 + 8);
    lines.LineTo(x0 + 5, y0 + 4, dark);
    lines.LineTo(x0 + l + 4, y0 + 4, dark);
    if (enabled) {
        lines.MoveTo(x0 + 6, y0 + 7);
        lines.LineTo(x0 + 6, y0 + 5, kShadowColor);
        lines.LineTo(x0 + l + 3, y0 + 5, kShadowColor);
    }
    const QRgb outerLight = enabled ? kShadowColor : kHighlightColor;
    lines.MoveTo(x0 + 4, y0 + 10);
    lines.LineTo(x0 + l + 4, y0 + 10, outerLight);
    lines.LineTo(x0 + l + 4, y0 + 3, outerLight);
    if (enabled) {
        lines.MoveTo(x0 + 5, y0 + 9);
        lines.LineTo(x0 + l + 3, y0 + 9, kHighlightColor);
        lines.LineTo(x0 + l + 3, y0 + 4, kHighlightColor);
    }

    // The tick marks.
    const int32_t range = Range();
    // Both ends count, so an empty range still gets one tick. Ticks start at the minimum: a range
    // of 10 with a tick step of 3 marks 0, 3, 6 and 9, but not the end.
    for (int32_t i = 0; i <= range; i += tickStep_) {
        // The 4 puts the tick under the middle of the 9 pixel wide thumb: with a step of 2000, the
        // tick for i = 3 is at x0 + 64 and the thumb there covers x0 + 60 to x0 + 68.
        const int x = x0 + (stepX100_ > 0 ? MulDiv(i, stepX100_, 100) : 0) + 4;
        lines.MoveTo(x, y0 + 15);
        lines.LineTo(x, y0 + 21, dark);
        lines.MoveTo(x + 1, y0 + 15);
        lines.LineTo(x + 1, y0 + 21, enabled ? kShadowColor : kHighlightColor);
        if (enabled && win95Look_ != 0) {
            lines.MoveTo(x + 2, y0 + 15);
            lines.LineTo(x + 2, y0 + 21, kHighlightColor);
        }
        // Init replaces only a tick step of 0. With a negative one i would fall and never pass the
        // range, so the loop stops after the first tick.
        if (tickStep_ <= 0) {
            break;
        }
    }

    // The thumb.
    if (!thumbBitmap_.isNull()) {
        // The drag is tested first because a press also takes the focus, which would otherwise
        // pick the focused frame.
        const int frame = dragging_ ? kPressedFrame : hasFocus() ? kFocusedFrame : kNormalFrame;
        painter.drawImage(QPoint(x0 + thumbX_, y0), thumbBitmap_,
                          QRect(frame, 0, kThumbWidth, kThumbHeight));
    }
}

// A press on the thumb starts a drag, and one beside it moves the position by a single step
// towards the mouse. Neither tells the owner: the release does that.
void CTrackbar::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    const int x = at.x() - originX_;
    const int y = at.y() - originY_;
    if (thumbX_ <= x && x <= thumbX_ + kThumbWidth && 0 <= y && y < 17) {
        dragging_ = true;
        // Keeps where the thumb was gripped, so it does not jump to the mouse: gripped at 64 with
        // the thumb at 60, it stands at 96 when the mouse is at 100.
        dragPoint_ = QPoint(x - thumbX_, y);
        update();
    } else if (0 <= y && y < 29) {
        if (x < thumbX_ && pos_ > minimum_) {
            --pos_;
        } else if (x > thumbX_ && pos_ < maximum_) {
            ++pos_;
        }
        thumbX_ = ThumbXForPos();
        update();
    }
}

void CTrackbar::mouseMoveEvent(QMouseEvent *event) {
    if (!dragging_) {
        return;
    }
    const int x = event->position().toPoint().x() - originX_;
    // Only the thumb moves here; GetPos gives the old position until the release. The clamp to the
    // channel also keeps the released position within the range.
    thumbX_ = std::clamp(x - dragPoint_.x(), 0, std::max(0, ChannelLength()));
    update();
}

void CTrackbar::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (dragging_) {
        dragging_ = false;
        if (stepX100_ > 0) {
            // Rounds to the nearest step, then moves the thumb onto it. With a step of 2000, a
            // thumb at 67 gives 3 steps and goes to 60, while one at 70 gives 4 and goes to 80.
            const int32_t steps = MulDiv(thumbX_, 100, stepX100_);
            thumbX_ = MulDiv(steps, stepX100_, 100);
            pos_ = minimum_ + steps;
        } else {
            thumbX_ = 0;
        }
        update();
    }
    // Comes after the snap, so the owner gets the final position.
    if (notify_ != 0) {
        Send(kPositionMessage, pos_);
    }
}

void CTrackbar::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        Send(kUpDownMessage, 0);
        return;
    case Qt::Key_Right:
    case Qt::Key_Left: {
        const bool right = event->key() == Qt::Key_Right;
        // At either end the key is used up without a repaint or a message.
        if (right ? pos_ >= maximum_ : pos_ <= minimum_) {
            return;
        }
        pos_ += right ? 1 : -1;
        if (!dragging_) {
            thumbX_ = ThumbXForPos();
        }
        update();
        if (notify_ != 0) {
            Send(kPositionMessage, pos_);
        }
        return;
    }
    default:
        // Other keys are ignored (so the dialog still sees Enter and Escape).
        event->ignore();
        return;
    }
}

void CTrackbar::focusInEvent(QFocusEvent *) {
    update();
    Send(kFocusMessage, 0);
}

void CTrackbar::focusOutEvent(QFocusEvent *) {
    update();
}
