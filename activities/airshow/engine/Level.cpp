/*
 * Keeps a level's planes as plain pointers in arrival order.
 */
#include "activities/airshow/engine/Level.h"

#include "activities/airshow/engine/APlaneState.h"

#include <algorithm>

void Level::AddPlane(APlaneState *plane) {
    // Neither IsFull nor Contains is asked here, so the caller must check for room and duplicates.
    planes_.push_back(plane);
}

void Level::RemovePlane(APlaneState *plane) {
    auto found = std::find(planes_.begin(), planes_.end(), plane);
    if (found != planes_.end()) {
        planes_.erase(found);
    }
}

bool Level::Contains(const APlaneState *plane) const {
    return std::find(planes_.begin(), planes_.end(), plane) != planes_.end();
}

void Level::ForEachPlane(int32_t event, uint16_t arg) {
    // A plane that joins during the walk is not called.
    const std::vector<APlaneState *> walk = planes_;
    for (APlaneState *plane : walk) {
        plane->HandleEvent(event, arg);
    }
}
