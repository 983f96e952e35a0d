/*
 * Ties latching to a group: SetState has the group release its selected member before this button
 * latches.
 */
#include "game/FWRadioButton.h"

#include "game/FWRadioGroup.h"

FWRadioButton::FWRadioButton(FWRadioGroup *group, int32_t command, XCmdTarget *target,
                             XAnimationLayer *layer, const XPoint &position,
                             const FWButtonImages &images, const FWButtonSounds *sounds)
    : FWLatchButton(command, target, layer, position, images, sounds), group_(group) {}

bool FWRadioButton::HandleMouseDown(const XEvent &event) {
    // With no tracker made, Activate is not reached, so a click can neither unlatch the button nor
    // post its command again.
    if (state_ == kLatched) {
        return true;
    }
    return FWButton::HandleMouseDown(event);
}

void FWRadioButton::SetState(int32_t state, bool redraw) {
    if (state == kLatched && group_ != nullptr) {
        group_->ReleaseSelected();
    }
    FWLatchButton::SetState(state, redraw);
}

void FWRadioButton::Activate() {
    SetState(kLatched, true);
    PlayClickSound();
    PostCommand();
}
