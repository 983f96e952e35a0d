/*
 * Passes each firing to the animation and touches no member afterwards, because Flash may delete
 * the timer.
 */
#include "activities/airshow/simulator/ASimulatorTimer.h"

#include "activities/airshow/simulator/MFlashingAnim.h"

ASimulatorTimer::ASimulatorTimer(MFlashingAnim *animation)
    : XTimer(kPeriodMs), animation_(animation) {}

void ASimulatorTimer::Fire() {
    animation_->Flash();
}
