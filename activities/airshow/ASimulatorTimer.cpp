#include "activities/airshow/ASimulatorTimer.h"

#include "activities/airshow/AFlashingAnim.h"

ASimulatorTimer::ASimulatorTimer(AFlashingAnim *animation)
    : XTimer(kPeriodMs), animation_(animation) {}

void ASimulatorTimer::Fire() {
    animation_->Flash();
}
