#pragma once
// MAirFleet: what a plane of the scene asks of the Air Show pane that owns and steps
// it.

#include <cstdint>

class LevelSlots;

class MAirFleet {
public:
    virtual ~MAirFleet() = default;

    // A segment's start or end code; the pane hands it to the engine's MotionDone.
    virtual void OnMotionDone(int32_t code, int32_t plane) = 0;
    // The engine sound (1-3) a trick left owed, played when the plane rejoins its level.
    virtual void PlayEngineSound(int32_t sound) = 0;
    // The one set of circling slots all planes share.
    virtual LevelSlots &GetLevelSlots() = 0;
    // The period of the timer that steps the planes, in milliseconds.
    virtual int32_t GetStepPeriod() const = 0;
};
