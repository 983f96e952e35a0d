#pragma once
// The framework's side of the message loop: what the host (platform/Host.h) calls at each
// moment of the loop, mapped onto the framework's queues, timers and idle tasks.
//
// - after every dispatched message and at the end of every idle pass: RunPostedCallbacks;
// - on the 10 ms tick while the main window is active: the hooks' PollTimers;
// - idle begin / idle / idle end: the hooks' IdleBegin, Idle, IdleEnd;
// - WM_COMMAND with the exit command: quit the loop unless the hooks' CanQuit says no.
//
// The hooks are one interface (MLoopHooks) the loop client asks: the one given at construction,
// or, in XAppLoopClient, the running application; the framework's own defaults (every timer
// manager, every idle task, quitting allowed) when there is none. Exceptions thrown by the
// hooks go to the host's caller.

#include "framework/core/MLoopHooks.h"
#include "platform/Host.h"

class XLoopClient : public platform::LoopClient {
public:
    // `hooks` (not owned) answers the loop's moments; null for the framework's defaults.
    explicit XLoopClient(MLoopHooks *hooks = nullptr) : hooks_(hooks) {}

    bool DispatchMessage(const platform::HostMessage &message) override;
    void OnMessageDispatched() override;
    void OnTimerTick() override { Hooks().PollTimers(); }
    void OnIdleBegin() override { Hooks().IdleBegin(); }
    void OnIdle() override { Hooks().Idle(); }
    void OnIdleEnd() override { Hooks().IdleEnd(); }
    void OnIdlePassEnd() override;
    void OnActivate(bool active) override;
    // The soonest of: a posted callback waiting (now); while the main window is active (timers
    // and idle tasks stand still otherwise), an idle task (every tick) or a framework timer.
    uint32_t GetWakeDelay() override;

    // One idle step of a nested loop (a modal dialog's): while the main window is active the
    // timers and the idle tasks, then, active or not, the posted callbacks, so animations,
    // sounds and the commands posted inside the dialog go on.
    void RunModalIdle();

protected:
    // The hooks to ask now; null for the defaults.
    virtual MLoopHooks *GetHooks() { return hooks_; }

private:
    MLoopHooks &Hooks();

    MLoopHooks *hooks_;
};

// One idle pass of a nested loop of the program (a modal dialog's), whoever runs it: through the
// host's framework loop client when it has one, else the running application's hooks (or the
// framework's own), so timers, idle tasks and posted callbacks go on.
void RunModalIdlePass();
