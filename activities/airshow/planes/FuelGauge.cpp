/*
 * Draws a plane's fuel as a row of cells and blinks the background through its timer. The timer's
 * suspended state doubles as the blinking state, so SetFuel and StartFlashing steer both at once.
 */
#include "activities/airshow/planes/FuelGauge.h"

#include "activities/airshow/AirShowConstants.h"
#include "framework/media/XDrawer.h"

#include <algorithm>

FuelGauge::FuelGauge(XAnimationLayer *layer, const XRect &bounds, const bool *covered)
    : XAnimation(layer), XTimer(kPeriodMs, 1), bounds_(bounds), covered_(covered) {
    MoveTo(bounds.TopLeft());
}

FuelGauge::~FuelGauge() = default;

void FuelGauge::GetBounds(XRect &bounds) const {
    bounds = bounds_;
}

void FuelGauge::SetFuel(int32_t level) {
    // Level 0 leaves a running blink alone; another level stops it and resets flash_, so the
    // background cannot stay red.
    if (!IsSuspended() && level != 0) {
        Suspend();
        flash_ = 0;
    }
    level_ = std::clamp(level, 0, kCells);
    Invalidate(true);
}

void FuelGauge::StartFlashing() {
    Resume();
    flash_ = 0;
}

void FuelGauge::Fire() {
    flash_ = flash_ != 0 ? 0 : 1;
    Invalidate(true);
}

void FuelGauge::Draw(XDrawer &drawer, const XRect &clip) {
    XAnimation::Draw(drawer, clip);
    if (!IsVisible() || IsCovered()) {
        return;
    }
    auto fill = [&](const XRect &rect, const XRGBColor &colour) {
        const XRect inside = rect.Intersect(clip);
        if (!inside.IsEmpty()) {
            drawer.FillRect(inside, colour);
        }
    };
    fill(bounds_, flash_ != 0 ? kAirShowRed : kAirShowBlack);
    const XRGBColor &full =
        level_ < 3 ? kAirShowRed : (level_ < 5 ? kAirShowYellow : kAirShowGreen);
    for (int32_t i = 0; i < kCells; ++i) {
        // Cells are 3 wide at a pitch of 4: cell 0 covers 1 to 4 from the left edge, cell 9 covers
        // 37 to 40. The gaps show the background, which is what blinks.
        const int32_t left = bounds_.left + 4 * i + 1;
        const XRect cell(left, bounds_.top + 1, left + 3, bounds_.bottom - 1);
        fill(cell, i < level_ ? full : kAirShowGrey);
    }
}
