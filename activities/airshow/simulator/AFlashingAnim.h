#pragma once
// AFlashingAnim: a simulator sprite that can blink on its own: five toggles 165 ms apart, then
// the visibility it had before comes back. Asked to blink while it blinks, it toggles once more
// on the spot.

#include "activities/airshow/simulator/MFlashingAnim.h"
#include "framework/display/XSpriteAnimation.h"

#include <cstdint>
#include <memory>

class ASimulatorTimer;

class AFlashingAnim : public XSpriteAnimation, public MFlashingAnim {
public:
    static constexpr int32_t kOrder = 5001;
    static constexpr int32_t kToggles = 5;

    AFlashingAnim(XAnimationLayer *layer, int32_t spriteId, const XPoint &home);
    ~AFlashingAnim() override;

    void Flash() override;

    bool IsFlashing() const { return timer_ != nullptr; }
    const XPoint &GetHome() const { return home_; }

private:
    XPoint home_;
    std::unique_ptr<ASimulatorTimer> timer_;
    int32_t count_ = 0;
    int32_t savedVisible_ = 1;
};
