#include "text/CTextBoxButtonTimer.h"

#include "text/CTextBoxButtonTracker.h"

CTextBoxButtonTimer::CTextBoxButtonTimer(int32_t periodMs, CTextBoxButtonTracker *tracker)
    : XTimer(periodMs), tracker_(tracker) {}

CTextBoxButtonTimer::~CTextBoxButtonTimer() = default;

void CTextBoxButtonTimer::Fire() {
    if (tracker_ != nullptr) {
        tracker_->RepeatTick();
    }
}
