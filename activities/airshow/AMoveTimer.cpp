/*
 * Steps a plane's glide on each firing; the final step deletes this timer, so nothing may follow
 * the call.
 */
#include "activities/airshow/AMoveTimer.h"

#include "activities/airshow/MSimulatorPlane.h"

AMoveTimer::AMoveTimer(MSimulatorPlane *plane) : XTimer(kPeriodMs), plane_(plane) {}

void AMoveTimer::Fire() {
    plane_->Glide();
}
