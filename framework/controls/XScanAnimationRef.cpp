/*
 * Turns the activation of a scan target into a made-up mouse press at the pointer's point on the
 * animation, then passes the same press to FinishTracker.
 */
#include "framework/controls/XScanAnimationRef.h"

#include "framework/core/XEvent.h"
#include "framework/display/XAnimation.h"

bool XScanAnimationRef::IsScannable() const {
    return XScanObjectRef::IsScannable() && animation_ != nullptr && animation_->IsVisible() &&
           animation_->IsActive();
}

// Needs an animation; the null check is in IsScannable.
void XScanAnimationRef::GetPoint(XPoint &point) const {
    point = PointerPointOf(animation_->GetBoundsRect());
}

void XScanAnimationRef::Activate() {
    XPoint point;
    GetPoint(point);
    const XEvent press = MakePress(point);
    animation_->DispatchMouseDown(press);
    FinishTracker(press);
}
