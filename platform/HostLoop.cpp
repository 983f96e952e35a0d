/*
 * Orders waiting messages and turns each one into calls on the client. Post, PostQuit and
 * SetTimerDue record work under the mutex, Take hands it out one message at a time, and Handle
 * delivers it and decides whether an idle pass is due, which IdlePass then runs. Handle and
 * IdlePass change the idle, click and running state without the lock, so they belong on one
 * thread, and no lock is held while they call the client.
 */
#include "platform/HostLoop.h"

#include <algorithm>

namespace platform {

void HostLoop::Post(const HostMessage &message) {
    std::scoped_lock lock(mutex_);
    queue_.push_back(message);
}

void HostLoop::PostQuit(int exitCode) {
    std::scoped_lock lock(mutex_);
    // Kept outside the queue so that messages posted later still go first; a second call before
    // the quit is taken replaces the exit code.
    quitPending_ = true;
    quitCode_ = exitCode;
}

void HostLoop::SetTimerDue() {
    std::scoped_lock lock(mutex_);
    timerDue_ = true;
}

namespace {

bool HeldForTheMainLoop(const HostMessage &message) {
    return message.message == WM_SWITCHMODULE;
}

} // namespace

bool HostLoop::Take(HostMessage *message, bool mainLoop) {
    std::scoped_lock lock(mutex_);
    // A nested loop skips held messages without removing them: from a switch followed by a key
    // press it takes the key press, and the switch stays first for the main loop.
    const auto next = mainLoop ? queue_.begin()
                               : std::find_if_not(queue_.begin(), queue_.end(), HeldForTheMainLoop);
    if (next != queue_.end()) {
        *message = *next;
        queue_.erase(next);
        return true;
    }
    // The quit message and then the timer tick come only when no posted message waits.
    if (quitPending_ && mainLoop) {
        quitPending_ = false;
        *message = HostMessage{WM_QUIT, static_cast<uint32_t>(quitCode_), 0, 0};
        return true;
    }
    if (timerDue_ && timerRunning_) {
        timerDue_ = false;
        *message = HostMessage{WM_TIMER, 0, 0, 0};
        return true;
    }
    return false;
}

// Repeats the conditions of Take without removing anything, so the two must change together.
bool HostLoop::HasWaiting(bool mainLoop) {
    std::scoped_lock lock(mutex_);
    if (mainLoop) {
        return !queue_.empty() || quitPending_ || (timerDue_ && timerRunning_);
    }
    return !std::all_of(queue_.begin(), queue_.end(), HeldForTheMainLoop) ||
           (timerDue_ && timerRunning_);
}

bool HostLoop::IsQuitPending() {
    std::scoped_lock lock(mutex_);
    return quitPending_;
}

int HostLoop::RemoveMessages(uint32_t first, uint32_t last) {
    std::scoped_lock lock(mutex_);
    const size_t before = queue_.size();
    std::erase_if(queue_,
                  [&](const HostMessage &m) { return m.message >= first && m.message <= last; });
    return static_cast<int>(before - queue_.size());
}

uint32_t HostLoop::GetWakeDelay(LoopClient *client, uint32_t periodMs, bool idlePassRuns) {
    if (!running_) {
        return LoopClient::kNothingDue;
    }
    if ((idleDue_ && idlePassRuns) || HasWaiting(idlePassRuns)) {
        return 0;
    }
    if (client == nullptr || !timerRunning_) {
        return LoopClient::kNothingDue;
    }
    const uint32_t delay = client->GetWakeDelay();
    // Returned unrounded: rounding kNothingDue up to whole periods could overflow, and a period of
    // 0 would divide by zero.
    if (delay == LoopClient::kNothingDue || periodMs == 0) {
        return delay;
    }
    // The tick is the loop's grain: a wake between ticks would find nothing due yet.
    const uint32_t ticks = delay / periodMs + (delay % periodMs != 0 ? 1 : 0);
    // With a period of 10, a delay of 25 makes 3 ticks and gives 30; a delay of 0 still gives one
    // tick, 10.
    return std::max<uint32_t>(ticks, 1) * periodMs;
}

void HostLoop::IgnoreEarlyClicks(uint32_t now) {
    // 0 means no barrier, so a barrier stamped at tick 0 moves to 1.
    clickBarrier_ = now != 0 ? now : 1;
}

void HostLoop::TrackClicks(HostMessage &message) {
    const uint32_t m = message.message;
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) {
        if (clickBarrier_ != 0) {
            // With the barrier at 1000, presses stamped 990 and 1000 are early and each marks one
            // release to neutralise. A press at 1001 removes the barrier, but releases already
            // counted are still owed.
            if (static_cast<int32_t>(message.time - clickBarrier_) <= 0) {
                ++earlyReleases_;
            } else {
                clickBarrier_ = 0;
            }
        }
    } else if (m == WM_LBUTTONUP) {
        if (earlyReleases_ > 0) {
            message.lParam = kNeutralPoint;
            --earlyReleases_;
        }
        if (earlyReleases_ < 0) {
            earlyReleases_ = 0;
        }
    }
}

void HostLoop::Handle(LoopClient *client, const HostMessage &incoming, bool active) {
    HostMessage message = incoming;
    const uint32_t m = message.message;
    TrackClicks(message);
    if (idleMark_ && m != WM_MOUSEMOVE && m != WM_NCMOUSEMOVE && m != WM_TIMER) {
        if (m == WM_QUIT) {
            timerRunning_ = false;
        }
        // Cleared before the callback, so a message handled from inside OnIdleEnd does not end
        // idle a second time.
        idleMark_ = false;
        if (client != nullptr) {
            client->OnIdleEnd();
        }
    }
    if (m == WM_QUIT) {
        timerRunning_ = false;
        running_ = false;
        // PostQuit's code travelled as unsigned, and the cast restores its sign: -1 goes through
        // 0xFFFFFFFF and comes back as -1.
        exitCode_ = static_cast<int>(message.wParam);
        return;
    }
    if (client != nullptr) {
        if (m == WM_TIMER) {
            client->OnTimerMessage();
            // Timers stand still while another window is active.
            if (active) {
                client->OnTimerTick();
            }
        } else {
            client->DispatchMessage(message);
        }
        client->OnMessageDispatched();
    }
    if (CountsAsActivity(message)) {
        idleDue_ = true;
    }
}

// A mouse move that did not move is not activity, so a still mouse does not keep the idle
// passes coming.
bool HostLoop::CountsAsActivity(const HostMessage &message) {
    if (message.message != WM_MOUSEMOVE && message.message != WM_NCMOUSEMOVE) {
        return true;
    }
    // The message kind must match as well as the position, so a change between client and
    // non-client moves counts as activity even at equal lParam.
    const bool same = haveMousePosition_ && lastMouseMessage_ == message.message &&
                      lastMouseParam_ == message.lParam;
    haveMousePosition_ = true;
    lastMouseMessage_ = message.message;
    lastMouseParam_ = message.lParam;
    return !same;
}

void HostLoop::IdlePass(LoopClient *client, bool active) {
    // Cleared before the client runs, so activity handled during this pass can make another one
    // due.
    idleDue_ = false;
    if (client == nullptr) {
        return;
    }
    if (active) {
        if (!idleMark_) {
            idleMark_ = true;
            client->OnIdleBegin();
        }
        client->OnIdle();
    }
    client->OnIdlePassEnd();
}

} // namespace platform
