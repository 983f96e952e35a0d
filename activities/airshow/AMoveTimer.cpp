#include "activities/airshow/AMoveTimer.h"

#include "activities/airshow/AMoveTimerOwner.h"

AMoveTimer::AMoveTimer(AMoveTimerOwner *plane) : XTimer(kPeriodMs), plane_(plane) {}

void AMoveTimer::Fire() {
    plane_->Glide();
}
