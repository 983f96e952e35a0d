/*
 * Draws the lighthouse and its beam as two sprites and blinks them together from its own timer.
 * SetBeam stores the beam and resumes or suspends the timer; each Fire then flips the picture
 * through Show.
 */
#include "activities/airshow/scene/ALighthouse.h"

ALighthouse::ALighthouse(XAnimationLayer *layer, int32_t darkSprite, const XPoint &position,
                         int32_t beamBase, int32_t order)
    : XSpriteAnimation(layer), XTimer(kPeriodMs, 1), darkSprite_(darkSprite), beamBase_(beamBase),
      beamSprite_(std::make_unique<XSpriteAnimation>(layer)) {
    SetOrder(order);
    beamSprite_->SetOrder(order - 1);
    SetBeam(kOff);
    MoveTo(position);
    beamSprite_->MoveTo(XPoint(position.x + kBeamOffset.x, position.y + kBeamOffset.y));
}

ALighthouse::~ALighthouse() = default;

void ALighthouse::SetBeam(int16_t beam) {
    beam_ = beam;
    if (beam < kOff) {
        Resume();
    } else {
        Suspend();
    }
    Show(beam);
}

void ALighthouse::Show(int16_t beam) {
    lit_ = beam >= 0 && beam < kOff;
    if (lit_) {
        SetSpriteID(darkSprite_ + 1);
        beamSprite_->SetSpriteID(beamBase_ + beam);
    } else {
        SetSpriteID(darkSprite_);
        beamSprite_->SetSpriteID(0);
    }
}

void ALighthouse::Fire() {
    // Passing kOff darkens the picture without touching beam_, so the next tick can light the same
    // beam again.
    Show(lit_ ? kOff : beam_);
}
