#pragma once
// FuelGauge: a bar of ten cells showing a plane's fuel, 0-10: red below 3, yellow at 3 and 4,
// green from 5, the empty cells grey. An empty tank blinks red and black until the plane is
// refuelled. The pane stops every gauge drawing while the hangar covers them.

#include "framework/core/XRect.h"
#include "framework/core/XTimer.h"
#include "framework/display/XAnimation.h"

#include <cstdint>

class FuelGauge : public XAnimation, public XTimer {
public:
    static constexpr int32_t kPeriodMs = 165;
    static constexpr int32_t kCells = 10;

    FuelGauge(XAnimationLayer *layer, const XRect &bounds);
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

    static void SetDrawingSuspended(bool suspended) { drawingSuspended_ = suspended; }
    static bool IsDrawingSuspended() { return drawingSuspended_; }

private:
    int32_t flash_ = 0;
    int32_t level_ = 0;
    XRect bounds_;

    static bool drawingSuspended_;
};
