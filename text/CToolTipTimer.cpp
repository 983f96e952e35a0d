/*
 * Polls for a rested cursor on behalf of the manager, which says whether a tip is waiting and
 * shows it.
 */
#include "text/CToolTipTimer.h"

#include "platform/Clock.h"
#include "text/MToolTipManager.h"

CToolTipTimer::CToolTipTimer() : XTimer(kPeriodMs, 1) {}

CToolTipTimer::~CToolTipTimer() = default;

uint32_t CToolTipTimer::GetMsUntilDue(uint32_t now) {
    if (manager_ == nullptr || !manager_->IsTipWaiting()) {
        return UINT32_MAX;
    }
    return XTimer::GetMsUntilDue(now);
}

void CToolTipTimer::Fire() {
    // The signed difference survives the tick counter's wrap: due 0xFFFFFFF0 and now 0x10 give 32,
    // so the tip is due.
    if (manager_ != nullptr && !IsSuspended() &&
        static_cast<int32_t>(platform::TickCount() - dueTime_) > 0) {
        manager_->ShowTip();
    }
}
