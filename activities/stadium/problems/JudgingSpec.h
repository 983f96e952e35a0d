#pragma once
// How a Stadium problem is judged: the target, the kind letter that says how and
// at which steps the score is compared with it, the per-cell lists, and thirteen criteria, each
// a flag with a value (an id or a machine) where it needs one.

#include <array>
#include <cstdint>
#include <vector>

struct JudgingSpec {
    // The criteria by index.
    enum Criterion : int32_t {
        kCollisions = 0,
        kFirstStateById,
        kFirstStateByMachine,
        kFirstStateAny,
        kSecondStateById,
        kSecondStateByMachine,
        kSecondStateAny,
        kFirstTransitionById,
        kFirstTransitionByMachine,
        kFirstTransitionAny,
        kSecondTransitionById,
        kSecondTransitionByMachine,
        kSecondTransitionAny,
        kCriterionCount
    };

    void CopyFrom(const JudgingSpec &other) { *this = other; }

    int32_t target = 0;
    int32_t kindLetter = 0;
    // The step the letters 'F', 'O' and 'U' refer to.
    int32_t step = 0;
    // Per cell: the machine the letter 'U' expects, or -1 for an empty cell.
    std::vector<int32_t> expectedMachines;
    // 1 when the layout matched at step 0 (letter 'U').
    int32_t layoutFlag = 0;
    // Per cell: a blank leaves the cell out of the criteria that look at cells.
    std::vector<char> cellMask;
    std::array<int32_t, kCriterionCount> flags{};
    std::array<int32_t, kCriterionCount> values{};
};
