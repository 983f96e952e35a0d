#pragma once
// MFlashingAnim: what the blink beat of a simulator sprite calls on every firing.

class MFlashingAnim {
public:
    virtual ~MFlashingAnim() = default;

    // One toggle of the blink; may delete the timer that calls it.
    virtual void Flash() = 0;
};
