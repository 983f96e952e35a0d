/*
 * Ties a timer's construction and destruction to the manager registry and computes its remaining
 * time.
 */
#include "framework/core/XTimer.h"

#include "framework/core/XTimerMgr.h"
#include "platform/Clock.h"

#include <algorithm>

XTimer::XTimer(int32_t periodMs, int suspended)
    : suspended_(suspended), periodMs_(periodMs), lastFiring_(platform::TickCount()) {
    XTimerMgr::GetOrCreateDefault()->AddTimer(this);
}

XTimer::~XTimer() {
    XTimerMgr::ForgetTimer(this);
}

uint32_t XTimer::GetMsUntilDue(uint32_t now) {
    // Period 100, last firing 0xFFFFFFF0 and now 0x10 give 32 elapsed, 68 left.
    const int64_t left = static_cast<int64_t>(periodMs_) - static_cast<int32_t>(now - lastFiring_);
    return static_cast<uint32_t>(std::max<int64_t>(left, 0));
}

void XTimer::Suspend() {
    suspended_ = 1;
}

void XTimer::Resume() {
    suspended_ = 0;
}
