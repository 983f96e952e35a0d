#pragma once
// One Stadium problem as the pane uses it: the statement and media, the arrangement rule, the
// step limit, the palette, the judging settings, and eleven tables of one entry per cell
// (cell index = row x 7 + column, row 0 at the top).
//
// A plain value: a copy copies every table, so the pane's copy lives on after the problem
// manager has dropped the problem it came from. A new record holds the empty value of every
// field (0, an empty text, -1 for a machine, a transition or a state, ' ' for a cell set).

#include "framework/core/XString.h"

#include <array>
#include <cstdint>
#include <vector>

struct SProblemData {
    static constexpr int32_t kSide = 7;
    static constexpr int32_t kCells = kSide * kSide;
    static constexpr int32_t kPaletteSlots = 6;

    SProblemData();

    // 1: the palette offers machines 1 to 6; 2: machines 7 to 12.
    int32_t kind = 2;
    XString text;
    int32_t introMedia = 0;
    int32_t hintMedia = 0;
    // Played after a solved run when not 0.
    int32_t solvedMedia = 0;
    // 'A' the child must add requiredCount machines, 'R' remove them, anything else no rule.
    char arrangementLetter = 0;
    int32_t stepLimit = 0;
    std::array<int32_t, kPaletteSlots> paletteSlots{};
    int32_t requiredCount = 0;
    int32_t judgeTarget = 0;
    char judgeKind = 0;
    int32_t judgeStep = 0;
    XString judgeState1;
    XString judgeState2;
    XString judgeTransition1;
    XString judgeTransition2;
    int32_t judgeCollisions = 0;
    // After a solved run the plain result media is shown instead of the final pattern.
    int32_t resultMediaFlag = 0;

    // Marks: 0 none, 1 to 4 a tint.
    std::vector<int32_t> startMarks;
    // Machines 1 to 12, or -1 for an empty cell.
    std::vector<int32_t> startMachines;
    std::vector<int32_t> expectedMachines;
    std::vector<int32_t> hintMachines;
    std::vector<int32_t> hintMarks;
    // Cell sets: 'x' in the set, ' ' out of it.
    std::vector<char> fixedCells;
    std::vector<char> countedCells;
    std::vector<char> judgedCells;
    // Transition and state ids, or -1.
    std::vector<int32_t> finalTransitions;
    std::vector<int32_t> finalMachines;
    std::vector<int32_t> finalStates;
};
