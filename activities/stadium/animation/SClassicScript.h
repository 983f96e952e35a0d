#pragma once
// One film of the transition-animation table: the pictures a cell's actor shows, each at an
// offset from the cell's home point for the script's pause, and the transition's sound part.

#include "framework/core/XPoint.h"

#include <array>
#include <cstdint>
#include <vector>

struct SClassicFrame {
    // Pixels from the actor's home point.
    XPoint offset;
    int32_t picture = 0;
};

struct SClassicScript {
    static constexpr int32_t kSoundValues = 5;

    int32_t transition = 0;
    // Milliseconds each picture stays.
    int32_t pause = 0;
    std::vector<SClassicFrame> frames;
    // Four alternative sound ids (0 none), then a fifth value the mixer does not read.
    std::array<int32_t, kSoundValues> sounds{};
};
