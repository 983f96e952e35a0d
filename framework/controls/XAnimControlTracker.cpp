/*
 * Passes tracker events on to one control as Press, TrackInside and Release, each with a 0 or 1
 * for whether the mouse is over it. The control is not owned and must outlive the tracking. All
 * three steps ask the virtual IsInside, so an override changes the rule for the whole press.
 */
#include "framework/controls/XAnimControlTracker.h"

#include "framework/controls/XAnimControl.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"

namespace {

XBasicPane *PaneOf(XAnimControl *control) {
    XAnimationLayer *layer = control != nullptr ? control->GetLayer() : nullptr;
    return layer != nullptr ? layer->GetPane() : nullptr;
}

} // namespace

XAnimControlTracker::XAnimControlTracker(XAnimControl *control, bool continuous)
    : XTracker(PaneOf(control), continuous), control_(control) {}

void XAnimControlTracker::TrackBegin(const XEvent &event) {
    control_->Press(event, IsInside(event.GetWhere()));
}

void XAnimControlTracker::TrackMove(const XEvent &event) {
    control_->TrackInside(event, IsInside(event.GetWhere()));
}

void XAnimControlTracker::TrackEnd(const XEvent &event) {
    control_->Release(event, IsInside(event.GetWhere()));
}

int32_t XAnimControlTracker::IsInside(const XPoint &point) {
    XAnimationLayer *layer = control_->GetLayer();
    if (layer == nullptr) {
        return 0;
    }
    // The order must be strictly above the floor: with a floor of 5, a control of order 5 is
    // outside and one of order 6 goes on to the filter.
    return control_->GetOrder() > layer->GetHitTestFloor() &&
                   layer->GetHitTestFilter().Accept(*control_, point)
               ? 1
               : 0;
}
