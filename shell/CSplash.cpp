/*
 * Shows a bitmap in a window of its own and closes it by time or by input. Create checks the
 * bitmap, places the window and starts the timer; after that, timer events reach OnTimer and input
 * events reach PreTranslateMessage. Both measure from the same start tick and end in
 * DestroyWindow, which passes to PostNcDestroy for the deletion and the owner's repaint.
 */
#include "shell/CSplash.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "shell/CBitmapExt.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kBorder = 1;

// The window message a Qt input event stands for; 0 for anything else.
uint32_t MessageFor(const QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return platform::WM_KEYDOWN;
    case QEvent::KeyRelease:
        return platform::WM_KEYUP;
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it has to count as a press too.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const bool press = event->type() != QEvent::MouseButtonRelease;
        switch (static_cast<const QMouseEvent *>(event)->button()) {
        case Qt::LeftButton:
            return press ? platform::WM_LBUTTONDOWN : platform::WM_LBUTTONUP;
        case Qt::MiddleButton:
            return press ? platform::WM_MBUTTONDOWN : platform::WM_MBUTTONUP;
        case Qt::RightButton:
            return press ? platform::WM_RBUTTONDOWN : platform::WM_RBUTTONUP;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

} // namespace

CSplash::CSplash(bool autoDelete, CSplash **ownerPointer)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      autoDelete_(autoDelete), ownerPointer_(ownerPointer) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("Splash"));
}

// Also covers a splash deleted without DestroyWindow. The owner's pointer is cleared only while it
// still points here, so a newer splash stored in it is left alone.
CSplash::~CSplash() {
    if (timerId_ != 0) {
        killTimer(timerId_);
    }
    if (ownerPointer_ != nullptr && *ownerPointer_ == this) {
        *ownerPointer_ = nullptr;
    }
}

bool CSplash::Create(QWidget *parent, int32_t bitmapId, int32_t minimumMs, int32_t holdMs) {
    minimumTime_ = minimumMs;
    // Keeps the hold from ending before the minimum: a minimum of 2000 with a hold of 500 holds
    // for 2000 ms.
    holdTime_ = std::max(minimumMs, holdMs);
    const CBitmapExt bitmap(bitmapId);
    const QSize size = bitmap.GetSize();
    if (size.isEmpty()) {
        return false;
    }
    bitmapId_ = bitmapId;
    // The border around the picture, centred on the screen.
    const int width = size.width() + 2 * kBorder;
    const int height = size.height() + 2 * kBorder;
    QRect screen(0, 0, 640, 480);
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        screen = primary->geometry();
    }
    if (parent != nullptr) {
        // Owned, not a child: it stays a window of its own above the owner.
        setParent(parent, windowFlags());
    }
    // Placed after setParent, since Qt may reset the position when the parent changes. A 640x480
    // picture needs a 642x482 window, which on a 1920x1080 screen starts at 639, 299.
    setGeometry(screen.left() + (screen.width() - width) / 2,
                screen.top() + (screen.height() - height) / 2, width, height);
    if (!OnCreate()) {
        return false;
    }
    open_ = true;
    show();
    raise();
    return true;
}

bool CSplash::OnCreate() {
    // With both times 0 there is no timer and input closes nothing, so the splash stays until
    // DestroyWindow is called or it is deleted.
    if (minimumTime_ == 0 && holdTime_ == 0) {
        return true;
    }
    timerId_ = startTimer(kTimerPeriodMs);
    if (timerId_ == 0) {
        return false;
    }
    startTick_ = platform::TickCount();
    return true;
}

bool CSplash::PreTranslateMessage(uint32_t message) {
    if (!open_) {
        return false;
    }
    switch (message) {
    case platform::WM_KEYDOWN:
    case platform::WM_KEYUP:
    case platform::WM_LBUTTONDOWN:
    case platform::WM_LBUTTONUP:
    case platform::WM_MBUTTONDOWN:
    case platform::WM_MBUTTONUP:
        // A minimum of 0 switches closing by input off; it does not mean that input closes at
        // once. Input that comes too early is not consumed and goes on to the widget.
        if (minimumTime_ != 0 &&
            platform::TickCount() - startTick_ >= static_cast<uint32_t>(minimumTime_)) {
            DestroyWindow();
            return true;
        }
        return false;
    case platform::WM_RBUTTONDOWN:
        // Each press adds up: two of them turn a hold of 3000 ms into 5000. A hold of 0 stays 0,
        // as it means no closing by time. The press itself is not consumed.
        if (holdTime_ != 0) {
            holdTime_ += kRightClickExtraMs;
        }
        return false;
    default:
        return false;
    }
}

void CSplash::OnTimer() {
    // Checked only when the timer fires, so a hold of 3000 ms ends at the first tick at or after
    // 3000 ms, not exactly on it.
    if (open_ && holdTime_ != 0 &&
        platform::TickCount() - startTick_ >= static_cast<uint32_t>(holdTime_)) {
        DestroyWindow();
    }
}

void CSplash::DestroyWindow() {
    if (!open_) {
        return;
    }
    // Cleared before the rest, so that a second call returns above and PostNcDestroy runs once per
    // showing.
    open_ = false;
    if (timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = 0;
    }
    startTick_ = 0;
    hide();
    PostNcDestroy();
}

void CSplash::PostNcDestroy() {
    QWidget *owner = parentWidget();
    if (autoDelete_) {
        if (ownerPointer_ != nullptr && *ownerPointer_ == this) {
            *ownerPointer_ = nullptr;
        }
        // The object lives on until Qt's loop deletes it. Forgetting the pointer now keeps the
        // destructor from touching the owner's variable, which may be gone by then.
        ownerPointer_ = nullptr;
        // Not now: this may run inside one of our own event handlers.
        deleteLater();
    }
    // The game's first screen is painted where the splash was.
    if (owner != nullptr) {
        // Done after hide, and with repaint rather than update, so the owner's window is painted
        // at once instead of when the event loop next runs.
        owner->window()->repaint();
    }
}

bool CSplash::event(QEvent *event) {
    const uint32_t message = MessageFor(event);
    // Only input that closed the splash stops here. A right press that lengthened the hold still
    // reaches QWidget.
    if (message != 0 && PreTranslateMessage(message)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CSplash::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The black fill is also the border: the picture is drawn one pixel in and leaves a black line
    // around it. If the bitmap no longer loads, the window is plain black.
    painter.fillRect(rect(), Qt::black);
    // Loaded again at each paint, as the bitmap is not kept.
    const CBitmapExt bitmap(bitmapId_);
    if (!bitmap.IsEmpty()) {
        painter.drawImage(QPoint(kBorder, kBorder), bitmap.GetImage());
    }
}

void CSplash::timerEvent(QTimerEvent *event) {
    // Other timers of the widget go to the base class.
    if (event->timerId() == timerId_) {
        OnTimer();
        return;
    }
    QWidget::timerEvent(event);
}
