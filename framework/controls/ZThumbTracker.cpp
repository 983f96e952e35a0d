/*
 * Turns a drag into slider updates. The press records the thumb's rectangle, and each move and the
 * release hand that same rectangle to TrackThumb. Without a pane no handler touches the slider.
 */
#include "framework/controls/ZThumbTracker.h"

#include "framework/controls/XSlider.h"

ZThumbTracker::ZThumbTracker(XSlider *slider) : XTracker(slider, false), slider_(slider) {}

void ZThumbTracker::TrackBegin(const XEvent &) {
    if (GetPane() != nullptr) {
        startThumb_ = slider_->GetThumbRect();
    }
}

XEvent ZThumbTracker::ConvertEvent(const XEvent &event) {
    XEvent converted = XTracker::ConvertEvent(event);
    // The substitution below applies only while tracking; until then the converted event passes
    // through unchanged.
    if (GetPane() == nullptr || !IsTracking()) {
        return converted;
    }
    XRect near = slider_->GetLocalBounds();
    near.Inflate(20, 20);
    // Far from the slider the thumb keeps its place: the last event stands in.
    return near.Contains(converted.GetWhere()) ? converted : GetCurrentEvent();
}

void ZThumbTracker::TrackMove(const XEvent &) {
    if (GetPane() == nullptr) {
        return;
    }
    // Read before TrackThumb, so that a live slider reports only moves that changed its value.
    const int32_t old = slider_->GetValue();
    slider_->TrackThumb(*this, startThumb_);
    if (slider_->IsLive() && slider_->GetValue() != old) {
        slider_->ValueChangedWhileTracking();
    }
}

void ZThumbTracker::TrackEnd(const XEvent &) {
    if (GetPane() == nullptr) {
        return;
    }
    slider_->TrackThumb(*this, startThumb_);
    slider_->PlaceThumb(true);
    slider_->TrackingDone();
}
