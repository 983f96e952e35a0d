/*
 * Starts the click sequence on a mouse press and holds the state and repaint steps the controls
 * share. HandleMouseDown either runs Press and Release back to back or leaves them to a tracker. A
 * state change just invalidates; UpdatePane makes it visible at once.
 */
#include "framework/controls/XAnimControl.h"

#include "framework/controls/XAnimControlTracker.h"
#include "framework/controls/XScanMgr.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"

XAnimControl::XAnimControl(const XPoint &, XAnimationLayer *layer) : XAnimation(layer) {}

bool XAnimControl::IsScanning() {
    XScanMgr *scanMgr = XScanMgr::Get();
    return scanMgr != nullptr && scanMgr->GetState() == XScanMgr::kScanning;
}

bool XAnimControl::HandleMouseDown(const XEvent &event) {
    if (IsScanning()) {
        Press(event, 1);
        Release(event, 1);
    } else {
        // Made, it is the current tracker: the dispatching pane begins it with this press.
        new XAnimControlTracker(this, false);
    }
    return true;
}

void XAnimControl::SetHilite(int32_t state) {
    if (state != hilite_) {
        hilite_ = state;
        Invalidate(false);
    }
}

void XAnimControl::SetValue(int32_t value) {
    if (value != value_) {
        value_ = value;
        Invalidate(false);
    }
}

void XAnimControl::Release(const XEvent &, int32_t inside) {
    // Repainted first, so the released look is on screen before the click's handler runs.
    UpdatePane();
    if (inside != 0) {
        Notify(kAnimControlClicked);
    }
}

void XAnimControl::UpdatePane() {
    if (layer_ != nullptr) {
        if (XLayerPane *pane = layer_->GetPane()) {
            pane->Update();
        }
    }
}
