#pragma once
// ProblemTask: one task of an Air Show challenge as its problem text gives it. The task list
// turns it into an ATask; its text is kept but not shown (task names come from the word table).

#include "framework/core/XString.h"

#include <array>
#include <cstdint>

class ProblemTask {
public:
    static constexpr int32_t kPlaneCount = 6;
    // Level and trick values besides the levels 0-3 and the tricks 0-8.
    static constexpr int16_t kNone = -1;
    static constexpr int16_t kAny = -2;
    static constexpr int16_t kRefuel = 9;

    int16_t number = 0;
    XString text;
    std::array<int32_t, kPlaneCount> planes{};
    // How many more times, by any plane, the task must be flown.
    int16_t repeats = 0;
    int16_t level = kNone;
    int16_t trick = kNone;
    int16_t points = 0;
    // The hint slot (1-6) the task belongs to; 0 none.
    int16_t hintGroup = 0;
    int16_t secondValue = 0;
    int16_t lastValue = 0;
};
