#pragma once
// PlaneSetup: where one plane starts a show and with how much fuel.

#include <cstdint>

struct PlaneSetup {
    // 0 is the ground, 1-3 the air levels.
    int32_t level = 0;
    uint16_t fuel = 10;
};
