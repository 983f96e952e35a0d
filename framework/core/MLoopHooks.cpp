/*
 * Forwards the loop's timer and idle moments to the framework-wide timer and idler functions, and
 * shares one default object built on first use.
 */
#include "framework/core/MLoopHooks.h"

#include "framework/core/XIdler.h"
#include "framework/core/XTimerMgr.h"

void MLoopHooks::PollTimers() {
    PollAllTimerManagers();
}

void MLoopHooks::IdleBegin() {
    BeginIdlers();
}

void MLoopHooks::Idle() {
    RunIdlers();
}

void MLoopHooks::IdleEnd() {
    EndIdlers();
}

int MLoopHooks::CanQuit() {
    return 1;
}

MLoopHooks &MLoopHooks::Defaults() {
    static MLoopHooks hooks;
    return hooks;
}
