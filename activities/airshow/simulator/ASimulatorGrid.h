#pragma once
// ASimulatorGrid: the two places on each of the simulator's three air levels and the plane that
// holds each. One simulator owns one grid; its planes take and leave places in it.

#include <array>
#include <cstdint>

class ASimulatorPlane;

class ASimulatorGrid {
public:
    static constexpr int32_t kLevels = 3;
    static constexpr int32_t kPlaces = 2;

    // Null outside levels 1-3 and places 0-1, and for a free place.
    ASimulatorPlane *Get(int32_t level, int32_t place) const;
    // The plane takes the first place of level 1-3, or the second when the first is held.
    int32_t Take(ASimulatorPlane *plane, int32_t level);
    // Empties the place when the plane holds it; nothing outside levels 1-3.
    void Leave(const ASimulatorPlane *plane, int32_t level, int32_t place);
    // Empties every place, handing each plane found there to `found` first.
    template <class Op> void Clear(Op found) {
        for (auto &places : places_) {
            for (ASimulatorPlane *&plane : places) {
                if (plane != nullptr) {
                    found(*plane);
                    plane = nullptr;
                }
            }
        }
    }

private:
    std::array<std::array<ASimulatorPlane *, kPlaces>, kLevels> places_{};
};
