#include "activities/airshow/ASimulatorTimer.h"

#include "activities/airshow/ASimulatorTimerOwner.h"

ASimulatorTimer::ASimulatorTimer(ASimulatorTimerOwner *animation)
    : XTimer(kPeriodMs), animation_(animation) {}

void ASimulatorTimer::Fire() {
    animation_->Flash();
}
