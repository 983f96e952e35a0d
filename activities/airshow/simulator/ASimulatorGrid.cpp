/*
 * Tracks which plane holds which place through bare pointers, so a plane has to leave its place
 * before it is deleted.
 */
#include "activities/airshow/simulator/ASimulatorGrid.h"

#include <cstddef>

ASimulatorPlane *ASimulatorGrid::Get(int32_t level, int32_t place) const {
    if (level < 1 || level > kLevels || place < 0 || place >= kPlaces) {
        return nullptr;
    }
    // Levels count from 1 and rows from 0: level 3, place 1 is places_[2][1].
    return places_[static_cast<size_t>(level - 1)][static_cast<size_t>(place)];
}

int32_t ASimulatorGrid::Take(ASimulatorPlane *plane, int32_t level) {
    auto &places = places_[static_cast<size_t>(level - 1)];
    const size_t place = places[0] == nullptr ? 0 : 1;
    places[place] = plane;
    return static_cast<int32_t>(place);
}

void ASimulatorGrid::Leave(const ASimulatorPlane *plane, int32_t level, int32_t place) {
    if (level >= 1 && level <= kLevels) {
        ASimulatorPlane *&slot =
            places_[static_cast<size_t>(level - 1)][static_cast<size_t>(place)];
        // A place now held by another plane is left alone.
        if (slot == plane) {
            slot = nullptr;
        }
    }
}
