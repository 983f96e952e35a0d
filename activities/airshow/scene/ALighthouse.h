#pragma once
// ALighthouse: the lighthouse of the Air Show scene, which tells which plane holds the flight
// clearance. While a plane holds it the lighthouse blinks every 300 ms between lit, with the
// beam of that plane's colour, and dark; with nobody (6) it stays dark and its timer rests.

#include "framework/core/XTimer.h"
#include "framework/display/XSpriteAnimation.h"

#include <cstdint>
#include <memory>

class ALighthouse : public XSpriteAnimation, public XTimer {
public:
    static constexpr int32_t kPeriodMs = 300;
    static constexpr int16_t kOff = 6;
    // The beam stands this far from the lighthouse.
    static constexpr XPoint kBeamOffset{5, 26};

    ALighthouse(XAnimationLayer *layer, int32_t darkSprite, const XPoint &position,
                int32_t beamBase, int32_t order);
    ~ALighthouse() override;

    void Fire() override;
    // 0-5 the plane whose beam shows; 6 or more dark.
    void SetBeam(int16_t beam);
    void TurnOff() { SetBeam(kOff); }

    int16_t GetBeam() const { return beam_; }
    // The lit picture shows (the beam with it).
    bool IsLit() const { return lit_; }
    XSpriteAnimation &GetBeamSprite() const { return *beamSprite_; }

private:
    void Show(int16_t beam);

    int32_t darkSprite_;
    int32_t beamBase_;
    std::unique_ptr<XSpriteAnimation> beamSprite_;
    int16_t beam_ = kOff;
    bool lit_ = false;
};
