#pragma once
// CCScrollTimer: the auto-repeat of a held scroll button. Its first firing comes 350 ms after
// the press, the next ones after 320, 290, 265, ... ms, and every 50 ms from the thirteenth on;
// each firing posts one step of the button's command.

#include "activities/cluecentral/search/MResultsBrowser.h"
#include "framework/core/MSafePtrTarget.h"
#include "framework/core/XTimer.h"

#include <array>
#include <cstdint>

class CCScrollTimer : public XTimer {
public:
    static constexpr std::array<int32_t, 13> kPeriodsMs = {320, 290, 265, 238, 220, 180, 170,
                                                           160, 146, 124, 100, 80,  50};

    CCScrollTimer(MResultsBrowser *display, int32_t command, int32_t firstPeriodMs);

    void Fire() override;

    int32_t GetStepCount() const { return stepCount_; }

private:
    XSafePtr<MResultsBrowser> display_;
    int32_t command_;
    int32_t stepCount_ = 0;
};
