#pragma once
// AMoveTimer: the 50 ms beat of a simulator plane's glide to the ground.

#include "framework/core/XTimer.h"

class MSimulatorPlane;

class AMoveTimer : public XTimer {
public:
    static constexpr int32_t kPeriodMs = 50;

    explicit AMoveTimer(MSimulatorPlane *plane);

    // May delete this timer.
    void Fire() override;

private:
    MSimulatorPlane *plane_;
};
