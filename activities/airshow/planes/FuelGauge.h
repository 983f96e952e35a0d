#pragma once
// FuelGauge: a bar of ten cells showing a plane's fuel, 0-10: red below 3, yellow at 3 and 4,
// green from 5, the empty cells grey. An empty tank blinks red and black until the plane is
// refuelled. A gauge given a cover flag draws nothing while the flag is set: the scene sets it
// while the hangar covers the gauges.

#include "framework/core/XRect.h"
#include "framework/core/XTimer.h"
#include "framework/display/XAnimation.h"

#include <cstdint>

class FuelGauge : public XAnimation, public XTimer {
public:
    static constexpr int32_t kPeriodMs = 165;
    static constexpr int32_t kCells = 10;

    // `covered`, when given, outlives the gauge.
    FuelGauge(XAnimationLayer *layer, const XRect &bounds, const bool *covered = nullptr);
    ~FuelGauge() override;

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void GetBounds(XRect &bounds) const override;
    void Fire() override;

    int32_t GetFuel() const { return level_; }
    // A level other than 0 ends a blink.
    void SetFuel(int32_t level);
    void StartFlashing();
    bool IsFlashOn() const { return flash_ != 0; }
    bool IsFlashing() const { return !IsSuspended(); }

    bool IsCovered() const { return covered_ != nullptr && *covered_; }

private:
    int32_t flash_ = 0;
    int32_t level_ = 0;
    XRect bounds_;
    const bool *covered_;
};
