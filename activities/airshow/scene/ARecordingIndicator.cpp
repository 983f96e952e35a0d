/*
 * Shows one of two sprites for armed or not armed. The full mark outranks arming: while it is set,
 * SetArmed changes nothing.
 */
#include "activities/airshow/scene/ARecordingIndicator.h"

ARecordingIndicator::ARecordingIndicator(XAnimationLayer *layer, int32_t notArmedSprite,
                                         int32_t armedSprite)
    : XSpriteAnimation(layer), armedSprite_(armedSprite), notArmedSprite_(notArmedSprite) {
    ShowState();
}

ARecordingIndicator::~ARecordingIndicator() = default;

void ARecordingIndicator::SetArmed(bool armed) {
    if (full_ != 0) {
        return;
    }
    armed_ = armed ? 1 : 0;
    ShowState();
}

void ARecordingIndicator::SetFull(bool full) {
    full_ = full ? 1 : 0;
    // Clearing the mark arms the light at once, even if it was not armed before the show filled.
    armed_ = full ? 0 : 1;
    ShowState();
}

void ARecordingIndicator::ShowState() {
    SetSpriteID(armed_ != 0 ? armedSprite_ : notArmedSprite_);
}
