#pragma once
// AirGameSimulator: what the engine asks of the open flight simulator while a show plays.

#include <cstdint>

class AGameCommand;

class AirGameSimulator {
public:
    virtual ~AirGameSimulator() = default;

    // Back to the engine's set-up.
    virtual void Reset() = 0;
    virtual void SetActive(bool active) = 0;
    virtual void ShowCommand(const AGameCommand &command) = 0;
    virtual void SetPoints(uint16_t points) = 0;
    // Whether the plane has just run dry; the flag is cleared.
    virtual bool TakeOutOfFuel(int32_t plane) = 0;
    virtual void GroundPlane(int32_t plane) = 0;
};
