/*
 * Calls Flash on the animation it was given, once for each firing.
 */
#include "activities/airshow/ASimulatorTimer.h"

#include "activities/airshow/MFlashingAnim.h"

ASimulatorTimer::ASimulatorTimer(MFlashingAnim *animation)
    : XTimer(kPeriodMs), animation_(animation) {}

void ASimulatorTimer::Fire() {
    animation_->Flash();
}
