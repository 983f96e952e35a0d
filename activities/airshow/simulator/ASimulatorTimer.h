#pragma once
// ASimulatorTimer: the 165 ms beat of a simulator sprite's blink.

#include "framework/core/XTimer.h"

class MFlashingAnim;

class ASimulatorTimer : public XTimer {
public:
    static constexpr int32_t kPeriodMs = 165;

    explicit ASimulatorTimer(MFlashingAnim *animation);

    // May delete this timer.
    void Fire() override;

private:
    MFlashingAnim *animation_;
};
