#pragma once
// What the message loop asks of the program at its moments: poll the timers on the 10 ms tick,
// begin / run / end idle time, and say whether the exit command may end the program.
//
// One interface, asked by the loop client (XLoopClient) and implemented by the application
// (XApplication), which a game overrides where it needs to. The defaults are the framework's
// own: every timer manager, every idle task, and quitting allowed; the loop client uses them
// when no application runs.

class MLoopHooks {
public:
    virtual ~MLoopHooks() = default;

    // On each timer tick while the main window is active: every timer manager.
    virtual void PollTimers();
    // Around idle time: every idle task.
    virtual void IdleBegin();
    virtual void Idle();
    virtual void IdleEnd();
    // Whether the exit command may end the program (0: no); by default it may.
    virtual int CanQuit();

    // The framework's own hooks, for a loop with no application.
    static MLoopHooks &Defaults();
};
