#pragma once
// ASimulatorTimerOwner: what the blink beat of a simulator sprite calls on every firing.

class ASimulatorTimerOwner {
public:
    virtual ~ASimulatorTimerOwner() = default;

    // One toggle of the blink; may delete the timer that calls it.
    virtual void Flash() = 0;
};
