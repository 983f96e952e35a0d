/*
 * Turns presses into posted commands and keeps the sprite in step with state_. A press only starts
 * a tracker and leaves state_ as it is; the change of state, the click sound and the command all
 * wait for Activate. State changes pass through EnterState, which handles visibility, before a
 * picture is chosen.
 */
#include "game/FWButton.h"

#include "framework/core/XPostedCmd.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/sound/XChannelSound.h"
#include "game/FWButtonTracker.h"

void FWButtonSounds::PlayPress() const {
    if (press != 0) {
        PlayChannelSound(press);
    }
}

void FWButtonSounds::PlayClick() const {
    if (click != 0) {
        PlayChannelSound(click);
    }
}

FWButton::FWButton(int32_t command, XCmdTarget *target, XAnimationLayer *layer,
                   const XPoint &position, const FWButtonImages &images,
                   const FWButtonSounds *sounds)
    : XSpriteAnimation(layer), command_(command), target_(target), images_(images) {
    SetSpriteIDAndMoveTo(images_.normal, position);
    // The pair is copied, so the caller's structure may go away after construction; with null,
    // sounds_ stays null and the button is silent.
    if (sounds != nullptr) {
        soundPair_ = *sounds;
        sounds_ = &soundPair_;
    }
}

FWButton::~FWButton() = default;

void FWButton::EnterState(int32_t state) {
    // Must be tested before state_ is overwritten, or a hidden button would never be shown again.
    if (state != kHidden && state_ == kHidden) {
        SetVisible(true);
    }
    state_ = state;
}

void FWButton::SetState(int32_t state, bool redraw) {
    EnterState(state);
    switch (state) {
    case kHidden:
        SetVisible(false);
        break;
    case kDimmed:
        // Without a dimmed picture the old one stays, but the state still changes, so presses
        // start no tracker.
        if (images_.dimmed != 0) {
            SetSpriteID(images_.dimmed);
        }
        break;
    case kAlternate:
        if (images_.alternate != 0) {
            SetSpriteID(images_.alternate);
        }
        break;
    case kNormal:
        SetSpriteID(images_.normal);
        break;
    case kPressed:
        SetSpriteID(images_.pressed);
        break;
    default: // latched: only the latching kinds have a picture for it
        break;
    }
    if (redraw) {
        Redraw();
    }
}

bool FWButton::HandleMouseDown(const XEvent &event) {
    if (state_ == kNormal) {
        PlayPressSound();
        CreateTracker(event, this, images_.normal, images_.pressed);
    }
    return true;
}

XTracker *FWButton::CreateTracker(const XEvent &, FWButton *button, int32_t upId, int32_t downId) {
    return new FWButtonTracker(button, upId, downId);
}

void FWButton::Activate() {
    SetState(kNormal, true);
    PlayClickSound();
    PostCommand();
}

void FWButton::ToggleAlternate() {
    // A dimmed button (1) saves 1 and goes to 2; the next call returns it to 1. Neither step
    // redraws, so that is left to the caller.
    if (state_ == kAlternate) {
        SetState(savedState_, false);
    } else {
        savedState_ = state_;
        SetState(kAlternate, false);
    }
}

void FWButton::PlayClickSound() const {
    if (sounds_ != nullptr) {
        sounds_->PlayClick();
    }
}

void FWButton::PlayPressSound() const {
    if (sounds_ != nullptr) {
        sounds_->PlayPress();
    }
}

// The call needs its leading colons: the plain name would find this member, which takes no
// arguments.
void FWButton::PostCommand() const {
    ::PostCommand(target_, command_);
}

void FWButton::Redraw() {
    XAnimationLayer *layer = GetLayer();
    if (XLayerPane *pane = layer != nullptr ? layer->GetPane() : nullptr) {
        pane->Update();
    }
}
