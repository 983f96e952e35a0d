#pragma once
// MSimulatorPlane: what the glide beat of a simulator plane calls on every firing.

class MSimulatorPlane {
public:
    virtual ~MSimulatorPlane() = default;

    // One step of the glide to the ground; may delete the timer that calls it.
    virtual void Glide() = 0;
};
