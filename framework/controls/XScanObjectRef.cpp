/*
 * Gives scan targets their shared parts: the enabled test, the pointer point, and the press and
 * tracker ending that the kinds use in Activate.
 */
#include "framework/controls/XScanObjectRef.h"

#include "framework/core/XEvent.h"
#include "framework/display/XTracker.h"

#include <memory>

bool XScanObjectRef::IsScannable() const {
    return enabled_ != 0;
}

XPoint XScanObjectRef::PointerPointOf(const XRect &rect) const {
    return XPoint((rect.left + rect.right) / 2 + offset_.x,
                  (rect.top + 2 * rect.bottom) / 3 + offset_.y);
}

XEvent XScanObjectRef::MakePress(const XPoint &point) {
    XEvent event;
    event.SetWhere(point);
    return event;
}

void XScanObjectRef::FinishTracker(const XEvent &event) {
    if (XTracker *tracker = XTracker::GetCurrent()) {
        // Owned before Begin and End run, so the tracker is deleted even when one of them throws.
        std::unique_ptr<XTracker> done(tracker);
        tracker->Begin(event);
        tracker->End(event);
    }
}
