/*
 * Runs the message loop on a clock that moves only through MoveClockTo, so results don't depend on
 * real time. PostMessage and DeliverArrivals fill loop_, and MoveClockTo flags a due tick there.
 * PumpMessage, PumpOneMessage and RunModalLoop take messages out and give them to Handle, which
 * reaches the client through loop_. RunPending adds the idle passes, and Advance alternates clock
 * steps with RunPending.
 */
#include "platform/HeadlessHost.h"

#include <algorithm>

namespace platform {

HeadlessHost::HeadlessHost(uint32_t startMs) : clock_(startMs), lastTick_(startMs) {
    previousClock_ = SetClock(&clock_);
    previousHost_ = SetHost(this);
}

// Puts back what the constructor displaced, so hosts whose lifetimes overlap must end in the
// reverse order of their creation.
HeadlessHost::~HeadlessHost() {
    SetHost(previousHost_);
    SetClock(previousClock_);
}

void HeadlessHost::PostMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
    if (!hasMainWindow_) {
        return;
    }
    loop_.Post(HostMessage{message, wParam, lParam, clock_.NowMs()});
}

void HeadlessHost::PostInputAt(uint32_t at, uint32_t message, uint32_t wParam, int32_t lParam) {
    arrivals_.push_back(HostMessage{message, wParam, lParam, at});
    DeliverArrivals();
}

void HeadlessHost::DeliverArrivals() {
    const uint32_t now = clock_.NowMs();
    std::erase_if(arrivals_, [&](const HostMessage &m) {
        // The signed difference survives the wrap of the 32-bit clock: at now 5, a time of
        // 0xFFFFFFFB gives 10 and is due; at now 1000, a time of 1010 gives -10 and stays.
        if (static_cast<int32_t>(now - m.time) < 0) {
            return false;
        }
        if (hasMainWindow_) {
            loop_.Post(m);
        }
        return true;
    });
}

void HeadlessHost::Quit(int exitCode) {
    loop_.PostQuit(exitCode);
}

int HeadlessHost::MessageBox(const std::string &text, uint32_t style) {
    boxTexts_.push_back(text);
    boxStyles_.push_back(style);
    if (boxAnswers_.empty()) {
        return IDOK;
    }
    const int answer = boxAnswers_.front();
    boxAnswers_.pop_front();
    return answer;
}

int HeadlessHost::PumpOneMessage() {
    HostMessage message;
    if (!loop_.IsRunning()) {
        return 0;
    }
    if (!loop_.Take(&message, false)) {
        // Take(false) leaves the quit message pending but still yields a due tick, so a tick is
        // handled before 2 is returned.
        return loop_.IsQuitPending() ? 2 : 0;
    }
    Handle(message);
    return 1;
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
    // Lowering the depth in a destructor keeps it right when a step, a handler or the stall check
    // throws.
    struct Leave {
        int &depth;
        ~Leave() { --depth; }
    } leave{modalDepth_};
    uint32_t stalledSince = clock_.NowMs();
    while (!loop.IsModalDone()) {
        if (!loop_.IsRunning()) {
            throw CException("A modal loop cannot run after the message loop has ended.");
        }
        bool busy = false;
        HostMessage message;
        while (loop_.IsRunning() && loop_.Take(&message, false)) {
            Handle(message);
            // The clock's own ticks are not something happening.
            busy = busy || message.message != WM_TIMER;
        }
        if (!busy && !modalScript_.empty()) {
            // Moved out and popped before it runs, because the step may open a nested loop that
            // takes the following steps from the same deque.
            const std::function<void()> step = std::move(modalScript_.front());
            modalScript_.pop_front();
            step();
            loop_.MarkActivity();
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
        // The clock is less than one period past lastTick_, so this moves it forward and raises
        // one tick. That tick leaves busy false, so stall time keeps growing: idle from 1000, the
        // default limit throws at 61000.
        MoveClockTo(lastTick_ + kTimerPeriodMs);
    }
}

void HeadlessHost::InvalidateRect(const IntRect &rect) {
    if (updateArea_.Add(rect)) {
        invalidations_.push_back(rect);
    }
}

void HeadlessHost::ValidateRect(const IntRect &rect) {
    updateArea_.Remove(rect);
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

bool HeadlessHost::PumpMessage() {
    HostMessage message;
    if (!loop_.IsRunning() || !loop_.Take(&message)) {
        return false;
    }
    Handle(message);
    return true;
}

void HeadlessHost::Handle(const HostMessage &message) {
    HostMessage stamped = message;
    // Take builds the quit message and the tick with time 0, so they get their time here.
    if (stamped.time == 0) {
        stamped.time = clock_.NowMs();
    }
    loop_.Handle(client_, stamped, IsMainWindowActive());
}

void HeadlessHost::RunPending() {
    while (loop_.IsRunning()) {
        while (PumpMessage()) {
        }
        if (!loop_.IsRunning() || !loop_.IsIdleDue()) {
            return;
        }
        // An idle pass may post messages, and a handled tick makes another pass due, hence the
        // outer loop.
        loop_.IdlePass(client_, IsMainWindowActive());
    }
}

void HeadlessHost::Advance(uint32_t ms) {
    RunPending();
    uint32_t left = ms;
    while (left > 0) {
        // The clock is always less than one period past the last tick.
        const uint32_t toTick = kTimerPeriodMs - (clock_.NowMs() - lastTick_);
        // With the clock at 1003, the last tick at 1000 and ms 25, the steps are 7, 10 and 8. Time
        // a handler spends in Wait comes on top of ms.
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
    // Set before the callback, so IsMainWindowActive already gives the new state inside
    // OnActivate.
    active_ = active;
    if (client_ != nullptr) {
        client_->OnActivate(active);
    }
}

void HeadlessHost::MoveClockTo(uint32_t target) {
    clock_.Set(target);
    // What arrived meanwhile joins the queue, stamped with its own time; a busy wait handles
    // none of it.
    DeliverArrivals();
    const uint32_t sinceTick = target - lastTick_;
    // From a last tick of 1000, a target of 1037 sets lastTick_ to 1030; the remaining 7 ms count
    // towards the next tick.
    if (sinceTick >= kTimerPeriodMs) {
        // Missed ticks come as one, as the message timer's do.
        lastTick_ += sinceTick - sinceTick % kTimerPeriodMs;
        loop_.SetTimerDue();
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
