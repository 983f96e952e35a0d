#pragma once
// ShowSetup: the starting position of a show: whether fuel counts, each plane's level and fuel,
// and the counters the flight log, the simulator and the schedule start from.

#include "activities/airshow/engine/PlaneSetup.h"

#include <array>
#include <cstdint>

struct ShowSetup {
    static constexpr int32_t kPlaneCount = 6;

    bool unlimitedFuel = false;
    std::array<PlaneSetup, kPlaneCount> planes{};
    uint16_t taken = 0;
    uint16_t showLength = 0;
    // The simulator's starting points; every set-up the engine makes keeps 0.
    uint16_t points = 0;
    uint16_t scheduleRows = 0;
};
