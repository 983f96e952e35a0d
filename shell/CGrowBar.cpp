/*
 * Implements a slider that paints itself from a value, a float step width and pictures shared by
 * all bars. SetUpGrowBarPictures must run before a bar is built, and Init before it is used, since
 * sizes and range come from them. A left press becomes either a drag, which moves only dragX_, or
 * a run of timed steps, which change the value. The release turns the thumb's place back into a
 * value in both cases.
 */
#include "shell/CGrowBar.h"

#include "framework/core/MProgramResources.h"
#include "platform/Exceptions.h"
#include "platform/qt/dialogs/DibImage.h"
#include "platform/qt/dialogs/QtDialogBuilder.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <string>

namespace {

struct SharedPictures {
    // Used as four plain numbers: width() is the right margin and height() the bottom one, not a
    // size.
    QRect margins{0, 3, 1, 3}; // left, top, right, bottom
    std::array<QImage, 3> thumbs;
};

SharedPictures &Shared() {
    static SharedPictures shared;
    return shared;
}

} // namespace

QImage LoadPictureResource(int32_t id) {
    const std::string name = "#" + std::to_string(id);
    const XProgramBitmap bitmap = GetProgramResources().FindBitmap(name.c_str());
    QImage image = ImageFromDib(bitmap.data, bitmap.size);
    if (image.isNull()) {
        throw CResourceException(("Unable to find the bitmap resource " + name).c_str());
    }
    return image;
}

void CGrowBar::SetUpGrowBarPictures(const QRect &margins, int32_t focusedId, int32_t normalId,
                                    int32_t pressedId) {
    // All three are loaded before Shared is touched, so a picture that throws leaves the old set
    // whole.
    std::array<QImage, 3> thumbs = {LoadPictureResource(focusedId), LoadPictureResource(normalId),
                                    LoadPictureResource(pressedId)};
    Shared().margins = margins;
    Shared().thumbs = std::move(thumbs);
}

CGrowBar::CGrowBar(int32_t trackId, int32_t span) : span_(span), top_(span) {
    track_ = LoadPictureResource(trackId);
    const QRect &m = Shared().margins;
    const int thumbHeight = Shared().thumbs[kFocused].height();
    bufferSize_ = QSize(track_.width() + m.width() + m.left(),
                        std::max(thumbHeight, track_.height() + m.top() + m.height()));
    setFocusPolicy(Qt::StrongFocus);
    hide();
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { OnTimer(); });
}

CGrowBar::~CGrowBar() = default;

bool CGrowBar::Init(int id, QWidget *parent, int32_t levels, int32_t start) {
    QWidget *control = parent != nullptr ? QtDialogBuilder::Control<QWidget>(parent, id) : nullptr;
    if (control == nullptr || control == this) {
        return false;
    }
    QtDialogBuilder::ReplaceControl(control, this);
    resize(bufferSize_);
    // Five levels with span 3 give top 7, and a bar 211 pixels wide then has steps of 210 / 7 =
    // 30. The resize has to come first because width() sets the step. A start above the range
    // becomes 1, not top.
    top_ = levels + span_ - 1;
    if (start > top_ || start < 1) {
        start = 1;
    }
    pixelsPerStep_ = static_cast<float>(width() - 1) / static_cast<float>(top_);
    value_ = start;
    initialised_ = true;
    update();
    return true;
}

int32_t CGrowBar::GetValue() {
    // The folded value is written back, so reading changes the state: with five levels a stored 6
    // becomes 5.
    if (value_ > top_ - span_ + 1) {
        value_ = top_ - span_ + 1;
    }
    return value_;
}

int32_t CGrowBar::SetValue(int32_t value, int redraw, int force) {
    const int32_t previous = value_;
    value = std::clamp(value, 1, top_);
    if (force == 0 && value == value_) {
        return previous;
    }
    value_ = value;
    if (redraw != 0) {
        update();
    }
    return previous;
}

int32_t CGrowBar::ThumbXFor(int32_t value) const {
    // With five levels and 30-pixel steps, value 4 sits at 90, while 5, 6 and 7 all count as 6 and
    // sit at 150.
    if (value > top_ - span_) {
        value = top_ - 1;
    }
    return static_cast<int32_t>(static_cast<float>(value - 1) * pixelsPerStep_);
}

int32_t CGrowBar::GetThumbX() const {
    return dragging_ ? dragX_ : ThumbXFor(value_);
}

QRect CGrowBar::GetTrackRect() const {
    return QRect(QPoint(Shared().margins.left(), Shared().margins.top()), track_.size());
}

QRect CGrowBar::GetThumbRect() const {
    return QRect(QPoint(GetThumbX(), 0), Shared().thumbs[kFocused].size());
}

void CGrowBar::paintEvent(QPaintEvent *) {
    QImage buffer(bufferSize_, QImage::Format_RGB32);
    buffer.fill(kFaceColor);
    QPainter compose(&buffer);
    compose.drawImage(GetTrackRect().topLeft(), track_);
    compose.drawImage(QPoint(GetThumbX(), 0), Shared().thumbs[static_cast<size_t>(thumbState_)]);
    compose.end();
    QPainter(this).drawImage(0, 0, buffer);
}

void CGrowBar::SetThumbState(int state) {
    if (state != thumbState_) {
        thumbState_ = state;
        update();
    }
}

void CGrowBar::StepToward(const QPoint &point) {
    // Only the thumb's left edge is compared, so a point at or beyond it steps up. Callers first
    // rule out points on the thumb.
    if (point.x() < GetThumbX()) {
        Decrement(1);
    } else {
        Increment(1);
    }
}

void CGrowBar::StartTimer(int id) {
    StopTimer();
    timerId_ = id;
    timer_.start(id == kFirstTimer ? kFirstDelayMs : kRepeatMs);
}

void CGrowBar::StopTimer() {
    timer_.stop();
    timerId_ = 0;
}

void CGrowBar::Press(const QPoint &point) {
    if (GetThumbRect().contains(point)) {
        // Focus comes first, because gaining it sets the focused picture and the pressed one must
        // win. dragX_ is filled before dragging_ is set, since GetThumbX answers dragX_ from then
        // on.
        setFocus(Qt::MouseFocusReason);
        captured_ = true;
        dragOffset_ = point.x() - GetThumbX();
        dragX_ = GetThumbX();
        dragging_ = true;
        SetThumbState(kPressed);
    } else if (GetTrackRect().contains(point)) {
        setFocus(Qt::MouseFocusReason);
        captured_ = true;
        StepToward(point);
        StartTimer(kFirstTimer);
        repeating_ = true;
        lastPoint_ = point;
    }
}

void CGrowBar::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        Press(event->position().toPoint());
    }
}

void CGrowBar::mouseMoveEvent(QMouseEvent *event) {
    if (!captured_) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (repeating_) {
        lastPoint_ = point;
        // Over the thumb or off the track the steps pause, though the press goes on. Timer id 0
        // marks the pause; coming back steps at once and continues at the short interval.
        if (GetThumbRect().contains(point) || !GetTrackRect().contains(point)) {
            StopTimer();
        } else if (timerId_ == 0) {
            StepToward(point);
            StartTimer(kRepeatTimer);
        }
        return;
    }
    if (dragging_) {
        int32_t x = std::max(0, point.x() - dragOffset_);
        const int32_t thumbWidth = Shared().thumbs[kFocused].width();
        // A 20-pixel thumb in a 211-pixel buffer stops at x = 191.
        if (x + thumbWidth - 1 >= bufferSize_.width()) {
            x = bufferSize_.width() - thumbWidth;
        }
        dragX_ = x;
        update();
    }
}

void CGrowBar::mouseReleaseEvent(QMouseEvent *event) {
    if (!captured_ || event->button() != Qt::LeftButton) {
        return;
    }
    StopTimer();
    repeating_ = false;
    captured_ = false;
    // Read before dragging_ is cleared, or the dragged place would be lost. With 30-pixel steps, x
    // = 100 gives 3.83, cut to 3, so the value is 4 and the thumb snaps to 90. The store is forced
    // so that an unchanged value repaints too.
    const int32_t x = GetThumbX();
    dragging_ = false;
    SetThumbState(kFocused);
    // A float step, the half added in double, as the system computed it.
    SetValue(static_cast<int32_t>(static_cast<float>(x) / pixelsPerStep_ + 0.5) + 1, 1, 1);
}

void CGrowBar::OnTimer() {
    if (!captured_) {
        return;
    }
    // The first tick only changes the interval, so the first repeated step comes 350 + 150 = 500
    // ms after the press. Once the thumb is under the pointer the repeat timer ticks on without
    // stepping.
    if (timerId_ == kFirstTimer) {
        StartTimer(kRepeatTimer);
    } else if (timerId_ == kRepeatTimer && !GetThumbRect().contains(lastPoint_)) {
        StepToward(lastPoint_);
    }
}

void CGrowBar::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Left:
        Decrement(1);
        break;
    case Qt::Key_Right:
        Increment(1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        Send(kUpDownMessage);
        break;
    default:
        CDialogSlider::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CGrowBar::focusInEvent(QFocusEvent *event) {
    SetThumbState(kFocused);
    CDialogSlider::focusInEvent(event);
}

void CGrowBar::focusOutEvent(QFocusEvent *event) {
    SetThumbState(kNormal);
    StopTimer();
    CDialogSlider::focusOutEvent(event);
}
