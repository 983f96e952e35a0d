#include "framework/core/XTimer.h"

#include "framework/core/XTimerMgr.h"
#include "platform/Clock.h"

XTimer::XTimer(int32_t periodMs, int suspended)
    : suspended_(suspended), periodMs_(periodMs), lastFiring_(platform::TickCount()) {
    XTimerMgr::GetOrCreateDefault()->AddTimer(this);
}

XTimer::~XTimer() {
    XTimerMgr::ForgetTimer(this);
}

void XTimer::Suspend() {
    suspended_ = 1;
}

void XTimer::Resume() {
    suspended_ = 0;
}
