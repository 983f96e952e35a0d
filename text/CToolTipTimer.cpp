#include "text/CToolTipTimer.h"

#include "platform/Clock.h"
#include "text/CToolTipManager.h"

CToolTipTimer::CToolTipTimer() : XTimer(kPeriodMs, 1) {}

CToolTipTimer::~CToolTipTimer() = default;

void CToolTipTimer::Fire() {
    if (manager_ != nullptr && !IsSuspended() &&
        static_cast<int32_t>(platform::TickCount() - dueTime_) > 0) {
        manager_->ShowTip();
    }
}
