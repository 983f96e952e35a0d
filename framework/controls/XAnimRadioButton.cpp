/*
 * Keeps the radio buttons in a doubly linked list and walks it to turn off the rest of a group.
 * Both constructors link the button in and the destructor takes it out. Exclusion happens in
 * SetValue, which holds it back while pressed_ is set.
 */
#include "framework/controls/XAnimRadioButton.h"

namespace {

XAnimRadioButton *gFirstRadio = nullptr;

} // namespace

XAnimRadioButton::XAnimRadioButton(XImageGroup *group, const XPoint &position, int32_t groupNumber,
                                   XAnimationLayer *layer)
    : XAnimCheckbox(group, position, layer), group_(groupNumber) {
    Link();
}

XAnimRadioButton::XAnimRadioButton(int32_t imageId, int32_t count, const XPoint &position,
                                   int32_t groupNumber, XAnimationLayer *layer)
    : XAnimCheckbox(imageId, count, position, layer), group_(groupNumber) {
    Link();
}

XAnimRadioButton::~XAnimRadioButton() {
    if (previous_ != nullptr) {
        previous_->next_ = next_;
    } else if (gFirstRadio == this) {
        gFirstRadio = next_;
    }
    if (next_ != nullptr) {
        next_->previous_ = previous_;
    }
}

void XAnimRadioButton::Link() {
    next_ = gFirstRadio;
    if (next_ != nullptr) {
        next_->previous_ = this;
    }
    gFirstRadio = this;
    // Makes the inherited Release set the value instead of flipping it.
    toggles_ = 0;
}

XAnimRadioButton *XAnimRadioButton::GetFirst() {
    return gFirstRadio;
}

void XAnimRadioButton::SetValue(int32_t value) {
    XAnimControl::SetValue(value);
    // Tested even when the value did not change: with fewer than four frames the press may already
    // show 1, and the release must still turn the group off.
    if (pressed_ == 0 && value_ == 1) {
        TurnOffOthers();
    }
}

void XAnimRadioButton::TurnOffOthers() {
    for (XAnimRadioButton *radio = gFirstRadio; radio != nullptr; radio = radio->next_) {
        if (radio != this && radio->group_ == group_) {
            // A value of 0 fails the test in SetValue, so this starts no further round.
            radio->SetValue(0);
        }
    }
}
