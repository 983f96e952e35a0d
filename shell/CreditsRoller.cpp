/*
 * Rolls a text resource up through a widget while a nested event loop keeps the program
 * responsive. RunCredits loads and lays out the text, installs the application event filter,
 * starts the timer and waits in the loop. Each timer step draws into the off-screen picture and
 * asks for a repaint, which the filter answers by copying the picture to the target. Stop only
 * clears the running flag and ends the timer and loop; RunCredits then does the cleanup when the
 * loop returns.
 */
#include "shell/CreditsRoller.h"

#include "framework/core/MProgramResources.h"
#include "framework/core/XSysInfo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <cstring>
#include <exception>

namespace {

// Apart from DT_CALCRECT these flags must match kDrawFormat, or the measured height would not fit
// the lines drawn. DT_NOPREFIX keeps an ampersand in the text as an ordinary character.
constexpr uint32_t kMeasureFormat =
    platform::DT_CENTER | platform::DT_EXPANDTABS | platform::DT_CALCRECT | platform::DT_NOPREFIX;
constexpr uint32_t kDrawFormat =
    platform::DT_CENTER | platform::DT_EXPANDTABS | platform::DT_NOPREFIX;

class QtStepTimer : public CreditsRoller::StepTimer {
public:
    QtStepTimer() { timer_.setTimerType(Qt::PreciseTimer); }
    void Start(int32_t periodMs, std::function<void()> step) override {
        // Drops the connection made by an earlier Start, otherwise one timeout would run the old
        // step as well as the new.
        QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(step));
        timer_.start(periodMs);
    }
    void Stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

bool StopsTheRoll(const QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        return true;
    default:
        return false;
    }
}

} // namespace

CreditsRoller::CreditsRoller(int32_t stepDelay)
    : stepDelay_(stepDelay), timer_(std::make_unique<QtStepTimer>()) {
    // The device's default face.
    font_.faceName = "System";
}

CreditsRoller::~CreditsRoller() {
    Stop();
}

std::optional<std::string> CreditsRoller::LoadText(const char *name) {
    const XProgramData data = GetProgramResources().FindRawData(name);
    if (data.data == nullptr) {
        return std::nullopt;
    }
    const auto *bytes = reinterpret_cast<const char *>(data.data);
    // The search is bounded by the resource size, so a missing zero byte cannot lead past the end.
    // Ten bytes with a zero at offset 4 give a text of 4 characters.
    const void *zero = std::memchr(bytes, 0, data.size);
    const size_t length =
        zero != nullptr ? static_cast<size_t>(static_cast<const char *>(zero) - bytes) : data.size;
    return std::string(bytes, length);
}

int32_t CreditsRoller::StepSize() {
    const XSysInfo sysInfo;
    return sysInfo.Is386() || sysInfo.Is486() ? 2 : 1;
}

void CreditsRoller::SetStepTimer(std::unique_ptr<StepTimer> timer) {
    timer_ = timer != nullptr ? std::move(timer) : std::make_unique<QtStepTimer>();
}

int CreditsRoller::RunCredits(const char *name, QWidget *target) {
    // The nested loop lets other code call in while a roll is under way; a second call must not
    // overwrite the first one's state.
    if (running_ || target == nullptr) {
        return 0;
    }
    try {
        std::optional<std::string> text = LoadText(name);
        if (!text) {
            return 0;
        }
        const QSize client = target->size();
        if (client.isEmpty()) {
            return 0;
        }
        fontHandle_ = platform::CreateFontIndirect(font_);
        if (fontHandle_ == nullptr) {
            return 0;
        }
        picture_ = QImage(client, QImage::Format_RGB32);
        const platform::TextLayout measured = platform::LayoutText(
            *fontHandle_, *text, {0, 0, client.width(), client.height()}, kMeasureFormat);
        // The text starts just below the window.
        textHeight_ = measured.bounds.bottom - measured.bounds.top;
        // Laid out once: each step draws the same lines one step higher.
        layout_ = platform::LayoutText(*fontHandle_, *text, {0, 0, client.width(), textHeight_},
                                       kDrawFormat);
        textTop_ = client.height();
        stepSize_ = StepSize();
        steps_ = 0;
        failed_ = false;
        target_ = target;

        target->show();
        // Set before the timer starts, because Step and the event filter do nothing while it is
        // false.
        running_ = true;
        QEventLoop loop;
        loop_ = &loop;
        QCoreApplication::instance()->installEventFilter(this);
        const QMetaObject::Connection quitting = QObject::connect(
            QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { Stop(); });
        timer_->Start(stepDelay_, [this] { Step(); });
        // A step timer may run steps inside Start and finish the roll there. Quitting a loop
        // before exec has no effect, so entering it then would wait with nothing left to end it.
        if (running_) {
            loop.exec();
        }
        timer_->Stop();
        QObject::disconnect(quitting);
        QCoreApplication::instance()->removeEventFilter(this);
        loop_ = nullptr;
        running_ = false;
        // The QPointer turns null if the target widget was destroyed while the loop ran.
        if (target_ != nullptr) {
            target_->hide();
        }
        target_ = nullptr;
        fontHandle_.reset();
        return failed_ ? 0 : 1;
    } catch (const std::exception &) {
        timer_->Stop();
        QCoreApplication::instance()->removeEventFilter(this);
        loop_ = nullptr;
        running_ = false;
        target_ = nullptr;
        fontHandle_.reset();
        return 0;
    }
}

void CreditsRoller::Stop() {
    if (!running_) {
        return;
    }
    // Cleared first, so a further call to Stop returns at once and a late step draws nothing.
    running_ = false;
    timer_->Stop();
    if (loop_ != nullptr) {
        loop_->quit();
    }
}

void CreditsRoller::Step() {
    if (!running_) {
        return;
    }
    if (target_ == nullptr) {
        Stop();
        return;
    }
    // Nothing may leave through the event loop: a failing step ends the roll.
    try {
        Draw();
    } catch (const std::exception &) {
        failed_ = true;
        Stop();
        return;
    }
    ++steps_;
    textTop_ -= stepSize_;
    // The sum is the text's bottom edge. In a window 200 pixels high, a text of 300 starts at 200
    // and, at 1 pixel a step, ends after 500 steps with its top at -300.
    if (textTop_ + textHeight_ <= 0) {
        Stop();
    }
}

void CreditsRoller::Draw() {
    picture_.fill(backColour_);
    const int32_t width = picture_.width();
    const int32_t height = picture_.height();
    const QRgb ink = textColour_.rgb();
    platform::RenderText(*fontHandle_, layout_, [&](int32_t x, int32_t top, int32_t length) {
        const int32_t y = textTop_ + top;
        if (y < 0 || y >= height) {
            return;
        }
        auto *row = reinterpret_cast<QRgb *>(picture_.scanLine(y));
        // Clips the run to the picture's width: a run at x -3 of length 10 colours pixels 0 to 6.
        // Writing outside the row would damage other memory.
        for (int32_t i = std::max(0, x); i < std::min(width, x + length); ++i) {
            row[i] = ink;
        }
    });
    // This only schedules a paint; the picture reaches the screen when the filter sees the
    // target's Paint event.
    target_->update();
}

bool CreditsRoller::eventFilter(QObject *watched, QEvent *event) {
    if (!running_) {
        return false;
    }
    // Answering true keeps the target's own paint code from running and drawing over the picture.
    if (watched == target_ && event->type() == QEvent::Paint) {
        QPainter painter(target_);
        painter.drawImage(0, 0, picture_);
        return true;
    }
    // The filter sits on the application and sees events for plain objects too. Native windows
    // count as well as widgets, because input reaches the window first.
    if (!watched->isWidgetType() && !watched->isWindowType()) {
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The key is ours: no shortcut may act on it.
        event->accept();
        return true;
    }
    if (StopsTheRoll(event)) {
        Stop();
        return true;
    }
    return false;
}
