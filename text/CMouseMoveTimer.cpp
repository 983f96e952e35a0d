/*
 * Compares the host's cursor with the last polled point in two places: a cursor at rest makes the
 * timer report that it is not due, and a moved one is stored and passed to the manager when the
 * timer fires.
 */
#include "text/CMouseMoveTimer.h"

#include "platform/Host.h"
#include "text/MToolTipManager.h"

CMouseMoveTimer::CMouseMoveTimer(MToolTipManager *manager) : XTimer(kPeriodMs), manager_(manager) {}

CMouseMoveTimer::~CMouseMoveTimer() = default;

uint32_t CMouseMoveTimer::GetMsUntilDue(uint32_t now) {
    platform::Host *host = platform::GetHost();
    if (host != nullptr && manager_ != nullptr) {
        XPoint point;
        host->GetMousePosition(&point.x, &point.y);
        if (point == lastPoint_) {
            return UINT32_MAX;
        }
    }
    return XTimer::GetMsUntilDue(now);
}

void CMouseMoveTimer::Fire() {
    platform::Host *host = platform::GetHost();
    if (host == nullptr || manager_ == nullptr) {
        return;
    }
    XPoint point;
    host->GetMousePosition(&point.x, &point.y);
    if (point != lastPoint_) {
        // Stored before the call, so GetLastPoint already gives the new point inside
        // OnCursorMoved.
        lastPoint_ = point;
        manager_->OnCursorMoved(point);
    }
}
