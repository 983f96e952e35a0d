#include "activities/airshow/AMoveTimer.h"

#include "activities/airshow/ASimulatorPlane.h"

AMoveTimer::AMoveTimer(ASimulatorPlane *plane) : XTimer(kPeriodMs), plane_(plane) {}

void AMoveTimer::Fire() {
    plane_->Glide();
}
