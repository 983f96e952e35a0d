/*
 * Drops presses while disabled and otherwise leaves them to FWButton.
 */
#include "activities/airshow/scene/AirButton.h"

AirButton::~AirButton() = default;

bool AirButton::HandleMouseDown(const XEvent &event) {
    if (enabled_ == 0) {
        return true;
    }
    return FWButton::HandleMouseDown(event);
}

void AirButton::SetEnabled(bool enabled) {
    enabled_ = enabled ? 1 : 0;
    // A hidden button must stay hidden, so only its flag changes.
    if (state_ != kHidden) {
        SetState(kNormal, true);
    }
}
