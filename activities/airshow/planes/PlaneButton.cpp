/*
 * Swallows a press on a disabled button by answering true, and leaves a hidden or latched button's
 * state alone when enabling changes.
 */
#include "activities/airshow/planes/PlaneButton.h"

PlaneButton::~PlaneButton() = default;

bool PlaneButton::HandleMouseDown(const XEvent &event) {
    if (enabled_ == 0) {
        return true;
    }
    return FWLatchButton::HandleMouseDown(event);
}

void PlaneButton::SetEnabled(bool enabled) {
    enabled_ = enabled ? 1 : 0;
    if (state_ != kHidden && state_ != kLatched) {
        SetState(kNormal, true);
    }
}
