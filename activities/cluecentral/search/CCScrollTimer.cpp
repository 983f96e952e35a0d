/*
 * Repeats a button's step at shrinking intervals, taking a new period from a table at each firing.
 */
#include "activities/cluecentral/search/CCScrollTimer.h"

#include "activities/cluecentral/search/CCScrollButtonCallBack.h"

CCScrollTimer::CCScrollTimer(MResultsBrowser *display, int32_t command, int32_t firstPeriodMs)
    : XTimer(firstPeriodMs), display_(display), command_(command) {}

void CCScrollTimer::Fire() {
    SetPeriod(kPeriodsMs[static_cast<size_t>(stepCount_)]);
    // The index stops at 12, the last entry, so the lookup stays in range.
    if (stepCount_ < static_cast<int32_t>(kPeriodsMs.size()) - 1) {
        ++stepCount_;
    }
    if (display_) {
        (new CCScrollButtonCallBack(display_.Get(), command_))->Post();
    }
}
