#include "platform/HeadlessHost.h"

#include <algorithm>

namespace platform {

HeadlessHost::HeadlessHost(uint32_t startMs) : clock_(startMs), lastTick_(startMs) {
    previousClock_ = SetClock(&clock_);
    previousHost_ = SetHost(this);
}

HeadlessHost::~HeadlessHost() {
    SetHost(previousHost_);
    SetClock(previousClock_);
}

void HeadlessHost::PostMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
    if (!hasMainWindow_) {
        return;
    }
    std::scoped_lock lock(queueMutex_);
    queue_.push_back(HostMessage{message, wParam, lParam, clock_.NowMs()});
}

void HeadlessHost::Quit(int exitCode) {
    std::scoped_lock lock(queueMutex_);
    quitPending_ = true;
    quitCode_ = exitCode;
}

void HeadlessHost::Wait(uint32_t ms) {
    MoveClockTo(clock_.NowMs() + ms);
}

int HeadlessHost::OnFrameworkException(const CException &exception, int) {
    reported_.emplace_back(exception.what());
    return 0;
}

void HeadlessHost::RunModalLoop(ModalLoop &loop) {
    ++modalDepth_;
    struct Leave {
        int &depth;
        ~Leave() { --depth; }
    } leave{modalDepth_};
    uint32_t stalledSince = clock_.NowMs();
    while (!loop.IsModalDone()) {
        if (!running_) {
            throw CException("A modal loop cannot run after the message loop has ended.");
        }
        bool busy = false;
        HostMessage message;
        while (running_ && TakeMessage(&message, false)) {
            Handle(message);
            // The clock's own ticks are not something happening.
            busy = busy || message.message != WM_TIMER;
        }
        if (!busy && !modalScript_.empty()) {
            const std::function<void()> step = std::move(modalScript_.front());
            modalScript_.pop_front();
            step();
            idleDue_ = true;
            if (client_ != nullptr) {
                client_->OnMessageDispatched();
            }
            busy = true;
        }
        loop.ModalIdle();
        if (busy) {
            stalledSince = clock_.NowMs();
            continue;
        }
        if (clock_.NowMs() - stalledSince >= modalStallMs_) {
            throw CException("A modal loop had nothing left to do: no message, no scripted step.");
        }
        MoveClockTo(lastTick_ + kTimerPeriodMs);
    }
}

namespace {

bool IsEmpty(const IntRect &r) {
    return r.left >= r.right || r.top >= r.bottom;
}

} // namespace

void HeadlessHost::InvalidateRect(const IntRect &rect) {
    if (IsEmpty(rect)) {
        return;
    }
    invalidations_.push_back(rect);
    if (IsEmpty(updateRect_)) {
        updateRect_ = rect;
    } else {
        updateRect_ = {std::min(updateRect_.left, rect.left), std::min(updateRect_.top, rect.top),
                       std::max(updateRect_.right, rect.right),
                       std::max(updateRect_.bottom, rect.bottom)};
    }
}

void HeadlessHost::ValidateRect(const IntRect &rect) {
    // The waiting area is kept as its bounds, so only a rectangle that covers them all clears it.
    if (rect.left <= updateRect_.left && rect.top <= updateRect_.top &&
        rect.right >= updateRect_.right && rect.bottom >= updateRect_.bottom) {
        updateRect_ = {};
    }
}

void HeadlessHost::GetWindowOrigin(int32_t *x, int32_t *y) const {
    *x = windowOrigin_.left;
    *y = windowOrigin_.top;
}

void HeadlessHost::GetMousePosition(int32_t *x, int32_t *y) const {
    *x = mouse_.left;
    *y = mouse_.top;
}

bool HeadlessHost::SetCursor(uint32_t id) {
    const bool system = id >= IDC_ARROW && id <= IDC_CROSS;
    if (!system && !programCursors_.contains(id)) {
        return false;
    }
    cursor_ = id;
    return true;
}

void HeadlessHost::SetKeyDown(uint32_t key, bool down) {
    if (down) {
        keysDown_.insert(key);
    } else {
        keysDown_.erase(key);
    }
}

void HeadlessHost::SetKeyToggled(uint32_t key, bool on) {
    if (on) {
        keysToggled_.insert(key);
    } else {
        keysToggled_.erase(key);
    }
}

bool HeadlessHost::TakeMessage(HostMessage *message, bool takeQuit) {
    std::scoped_lock lock(queueMutex_);
    if (!queue_.empty()) {
        *message = queue_.front();
        queue_.pop_front();
        return true;
    }
    // The quit message and then the timer tick come only when no posted message waits.
    if (quitPending_ && takeQuit) {
        quitPending_ = false;
        *message = HostMessage{WM_QUIT, static_cast<uint32_t>(quitCode_), 0, clock_.NowMs()};
        return true;
    }
    if (timerDue_ && timerRunning_) {
        timerDue_ = false;
        *message = HostMessage{WM_TIMER, 0, 0, clock_.NowMs()};
        return true;
    }
    return false;
}

bool HeadlessHost::PumpMessage() {
    HostMessage message;
    if (!running_ || !TakeMessage(&message)) {
        return false;
    }
    Handle(message);
    return true;
}

void HeadlessHost::Handle(const HostMessage &message) {
    const uint32_t m = message.message;
    if (idleMark_ && m != WM_MOUSEMOVE && m != WM_NCMOUSEMOVE && m != WM_TIMER) {
        if (m == WM_QUIT) {
            timerRunning_ = false;
        }
        idleMark_ = false;
        if (client_ != nullptr) {
            client_->OnIdleEnd();
        }
    }
    if (m == WM_QUIT) {
        timerRunning_ = false;
        running_ = false;
        exitCode_ = static_cast<int>(message.wParam);
        return;
    }
    if (client_ != nullptr) {
        if (m == WM_TIMER) {
            // Timers stand still while another window is active.
            if (IsMainWindowActive()) {
                client_->OnTimerTick();
            }
        } else {
            client_->DispatchMessage(message);
        }
        client_->OnMessageDispatched();
    }
    if (CountsAsActivity(message)) {
        idleDue_ = true;
    }
}

// A mouse move that did not move is not activity, so a still mouse does not keep the idle
// passes coming.
bool HeadlessHost::CountsAsActivity(const HostMessage &message) {
    if (message.message != WM_MOUSEMOVE && message.message != WM_NCMOUSEMOVE) {
        return true;
    }
    const bool same = haveMousePosition_ && lastMouseMessage_ == message.message &&
                      lastMouseParam_ == message.lParam;
    haveMousePosition_ = true;
    lastMouseMessage_ = message.message;
    lastMouseParam_ = message.lParam;
    return !same;
}

void HeadlessHost::IdlePass() {
    if (client_ == nullptr) {
        return;
    }
    if (IsMainWindowActive()) {
        if (!idleMark_) {
            idleMark_ = true;
            client_->OnIdleBegin();
        }
        client_->OnIdle();
    }
    client_->OnIdlePassEnd();
}

void HeadlessHost::RunPending() {
    while (running_) {
        while (PumpMessage()) {
        }
        if (!running_ || !idleDue_) {
            return;
        }
        idleDue_ = false;
        IdlePass();
    }
}

void HeadlessHost::Advance(uint32_t ms) {
    RunPending();
    uint32_t left = ms;
    while (left > 0) {
        // The clock is always less than one period past the last tick.
        const uint32_t toTick = kTimerPeriodMs - (clock_.NowMs() - lastTick_);
        const uint32_t step = std::min(left, toTick);
        MoveClockTo(clock_.NowMs() + step);
        left -= step;
        RunPending();
    }
}

void HeadlessHost::SetActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    if (client_ != nullptr) {
        client_->OnActivate(active);
    }
}

void HeadlessHost::MoveClockTo(uint32_t target) {
    clock_.Set(target);
    const uint32_t sinceTick = target - lastTick_;
    if (sinceTick >= kTimerPeriodMs) {
        // Missed ticks come as one, as the message timer's do.
        lastTick_ += sinceTick - sinceTick % kTimerPeriodMs;
        std::scoped_lock lock(queueMutex_);
        timerDue_ = true;
    }
}

bool HeadlessHost::ChooseFile(bool save, std::string *path) {
    fileChoiceRequests_.push_back(save);
    if (fileChoices_.empty()) {
        return false;
    }
    const std::optional<std::string> answer = fileChoices_.front();
    fileChoices_.pop_front();
    if (!answer) {
        return false;
    }
    *path = *answer;
    return true;
}

} // namespace platform
