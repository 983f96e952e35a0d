/*
 * Blinks a sprite by having its timer call Flash again and again. The first call only starts the
 * timer and saves the visibility; the next five, with count_ 0 to 4, toggle it, and the sixth
 * restores it.
 */
#include "activities/airshow/simulator/AFlashingAnim.h"

#include "activities/airshow/simulator/ASimulatorTimer.h"

AFlashingAnim::AFlashingAnim(XAnimationLayer *layer, int32_t spriteId, const XPoint &home)
    : XSpriteAnimation(layer), home_(home) {
    XAnimation::SetOrder(kOrder);
    SetSpriteIDAndMoveTo(spriteId, home);
}

AFlashingAnim::~AFlashingAnim() = default;

void AFlashingAnim::Flash() {
    if (!timer_) {
        timer_ = std::make_unique<ASimulatorTimer>(this);
        count_ = 0;
        savedVisible_ = IsVisible() ? 1 : 0;
        return;
    }
    if (count_++ == kToggles) {
        SetVisible(savedVisible_ != 0);
        // Called from the timer's own firing: the framework lets a timer go inside Fire.
        timer_.reset();
        return;
    }
    SetVisible(!IsVisible());
}
