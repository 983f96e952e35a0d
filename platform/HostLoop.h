#pragma once
// HostLoop: the loop rules every host follows (see Host.h), in one place, so the Qt host and
// the headless host make exactly the same LoopClient calls.
//
// It owns the message queue (posted messages, the quit message, the timer tick, in that order
// of priority), the idle rules, and the click bookkeeping: a left press stamped at or before
// the click barrier makes the next left release early, and an early release reaches the client
// at a point outside every pane, so a running tracker ends without firing anything.
//
// Post and PostQuit may come from any thread; everything else runs on the UI thread.

#include "platform/Host.h"

#include <cstdint>
#include <deque>
#include <mutex>

namespace platform {

class HostLoop {
public:
    // Where an early release is reported: far outside the window.
    static constexpr int32_t kNeutralPoint = MakePointParam(-32768, -32768);

    void Post(const HostMessage &message);
    void PostQuit(int exitCode);
    // The message timer ticked; missed ticks come as one.
    void SetTimerDue();
    // The next message: a posted one, else the quit message, else a due tick. A loop nested in
    // the program's code (`mainLoop` false: a modal dialog's, a busy wait's) leaves the quit
    // message and the module switches queued for the main loop: a switch there would close the
    // module whose code runs the nested loop, and the dialog with it.
    bool Take(HostMessage *message, bool mainLoop = true);
    // Whether Take would answer a message now.
    bool HasWaiting(bool mainLoop = true);
    bool IsQuitPending();
    // Takes out every queued message numbered first..last (inclusive); answers how many.
    int RemoveMessages(uint32_t first, uint32_t last);

    // Hands one message to the client by the rules: idle end, the quit message (which ends the
    // loop), the tick (OnTimerMessage always, OnTimerTick while active), the rest to
    // DispatchMessage; then OnMessageDispatched.
    void Handle(LoopClient *client, const HostMessage &message, bool active);
    bool IsIdleDue() const { return idleDue_; }
    // The idle pass; clears the due mark.
    void IdlePass(LoopClient *client, bool active);
    // Something happened that deserves an idle pass afterwards.
    void MarkActivity() { idleDue_ = true; }
    // When the host must next wake, in milliseconds from now, when nothing else wakes it:
    // 0 when a message or an idle pass waits, the client's wake delay otherwise (rounded up to
    // whole ticks of `periodMs`), LoopClient::kNothingDue when nothing is due. A nested loop
    // runs its dialog's idle instead of the idle pass (`idlePassRuns` false): the pass and the
    // messages that wait for the main loop wake nobody.
    uint32_t GetWakeDelay(LoopClient *client, uint32_t periodMs, bool idlePassRuns = true);

    // Presses stamped at or before `now` are early (times compare by signed difference).
    void IgnoreEarlyClicks(uint32_t now);
    uint32_t GetClickBarrier() const { return clickBarrier_; }
    int GetEarlyReleases() const { return earlyReleases_; }

    bool IsRunning() const { return running_; }
    int GetExitCode() const { return exitCode_; }
    bool IsTimerRunning() const { return timerRunning_; }
    bool IsIdle() const { return idleMark_; }

private:
    bool CountsAsActivity(const HostMessage &message);
    void TrackClicks(HostMessage &message);

    std::mutex mutex_;
    std::deque<HostMessage> queue_;
    bool quitPending_ = false;
    int quitCode_ = 0;
    bool timerDue_ = false;

    bool running_ = true;
    int exitCode_ = 0;
    bool timerRunning_ = true;
    bool idleDue_ = true;
    bool idleMark_ = false;
    bool haveMousePosition_ = false;
    uint32_t lastMouseMessage_ = 0;
    int32_t lastMouseParam_ = 0;

    uint32_t clickBarrier_ = 0;
    int earlyReleases_ = 0;
};

} // namespace platform
