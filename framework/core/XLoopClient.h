#pragma once
// The framework's side of the message loop: what the host (platform/Host.h) calls at each
// moment of the loop, mapped onto the framework's queues, timers and idle tasks.
//
// - after every dispatched message and at the end of every idle pass: RunPostedCallbacks;
// - on the 10 ms tick while the main window is active: PollTimers;
// - idle begin / idle / idle end: IdleBegin, Idle, IdleEnd;
// - WM_COMMAND with the exit command: quit the loop unless CanQuit says no.
//
// The hooks are virtual: by default they reach the framework's own lists (every timer manager,
// every idle task); the program's application class derives from this one to send them
// through its application object instead, and to take the messages it handles itself (the
// module switch). Exceptions thrown by the hooks go to the host's caller.

#include "platform/Host.h"

class XLoopClient : public platform::LoopClient {
public:
    bool DispatchMessage(const platform::HostMessage &message) override;
    void OnMessageDispatched() override;
    void OnTimerTick() override;
    void OnIdleBegin() override { IdleBegin(); }
    void OnIdle() override { Idle(); }
    void OnIdleEnd() override { IdleEnd(); }
    void OnIdlePassEnd() override;
    void OnActivate(bool active) override;

protected:
    virtual void PollTimers();
    virtual void IdleBegin();
    virtual void Idle();
    virtual void IdleEnd();
    // Whether the exit command may end the program; by default it may.
    virtual int CanQuit();
};
