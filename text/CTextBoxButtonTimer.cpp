/*
 * Passes each timer period on to the tracker's RepeatTick, and does nothing when there is no
 * tracker.
 */
#include "text/CTextBoxButtonTimer.h"

#include "text/MTextBoxButtonTracker.h"

CTextBoxButtonTimer::CTextBoxButtonTimer(int32_t periodMs, MTextBoxButtonTracker *tracker)
    : XTimer(periodMs), tracker_(tracker) {}

CTextBoxButtonTimer::~CTextBoxButtonTimer() = default;

void CTextBoxButtonTimer::Fire() {
    if (tracker_ != nullptr) {
        tracker_->RepeatTick();
    }
}
