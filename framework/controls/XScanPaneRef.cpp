#include "framework/controls/XScanPaneRef.h"

#include "framework/core/XEvent.h"
#include "framework/display/XBasicPane.h"

bool XScanPaneRef::IsScannable() const {
    return XScanObjectRef::IsScannable() && pane_ != nullptr && pane_->IsShown();
}

void XScanPaneRef::GetPoint(XPoint &point) const {
    point = pane_->LocalToWindow(PointerPointOf(pane_->GetLocalBounds()));
}

void XScanPaneRef::Activate() {
    // The pane's dispatcher begins a tracker its press handler made; it is then ended here.
    const XEvent press = MakePress(PointerPointOf(pane_->GetLocalBounds()));
    pane_->DispatchMouseDown(press);
    FinishTracker(press);
}
