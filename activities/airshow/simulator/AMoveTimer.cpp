/*
 * Hands each firing to the plane's Glide and touches nothing afterwards.
 */
#include "activities/airshow/simulator/AMoveTimer.h"

#include "activities/airshow/simulator/MSimulatorPlane.h"

AMoveTimer::AMoveTimer(MSimulatorPlane *plane) : XTimer(kPeriodMs), plane_(plane) {}

void AMoveTimer::Fire() {
    plane_->Glide();
}
