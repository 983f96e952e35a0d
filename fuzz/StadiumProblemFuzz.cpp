// Feeds random bytes to the Stadium problem reader as one problem block, then judges a few steps
// of a grid set up from the problem with the problem's own judging. Every table must keep one
// entry per cell and hold only the values its cells can read as; a crash, a read outside the
// text or a table, or a hang is a finding.

#include "activities/stadium/machines/FSMRules.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/problems/SJudging.h"
#include "activities/stadium/problems/StadiumProblem.h"
#include "fuzz/FuzzCheck.h"
#include "text/CTextBuffer.h"

#include <cstdint>
#include <vector>

namespace {

template <typename T> void CheckTable(const std::vector<T> &table, bool (*valid)(T)) {
    fuzzsupport::Check(table.size() == static_cast<size_t>(SProblemData::kCells));
    for (const T value : table) {
        fuzzsupport::Check(valid(value));
    }
}

bool IsMark(int32_t value) {
    return value >= 0 && value <= 4;
}
bool IsMachine(int32_t value) {
    return value == -1 || (value >= 1 && value <= 12);
}
bool IsSet(char value) {
    return value == 'x' || value == ' ';
}
bool IsIdOrNone(int32_t value) {
    return value == -1 || value >= 90;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    const CTextBuffer text(data, static_cast<int32_t>(size), nullptr, 0);
    StadiumProblem problem;
    problem.Parse(text);
    const SProblemData &p = problem.GetData();
    fuzzsupport::Check(p.kind == 1 || p.kind == 2);
    for (const int32_t slot : p.paletteSlots) {
        fuzzsupport::Check(slot == 0 || slot == 1);
    }
    fuzzsupport::Check(p.judgeCollisions == 0 || p.judgeCollisions == 1);
    fuzzsupport::Check(p.resultMediaFlag == 0 || p.resultMediaFlag == 1);
    CheckTable(p.startMarks, IsMark);
    CheckTable(p.hintMarks, IsMark);
    CheckTable(p.startMachines, IsMachine);
    CheckTable(p.expectedMachines, IsMachine);
    CheckTable(p.hintMachines, IsMachine);
    CheckTable(p.finalMachines, IsMachine);
    CheckTable(p.fixedCells, IsSet);
    CheckTable(p.countedCells, IsSet);
    CheckTable(p.judgedCells, IsSet);
    CheckTable(p.finalTransitions, IsIdOrNone);
    CheckTable(p.finalStates, IsIdOrNone);

    // No rules are loaded: the machines keep still, and the judging reads the grid as set up.
    SJudging judging;
    judging.Set(p.judgeTarget, p.judgeKind, p.judgeStep, p.judgeCollisions, p.judgeState1,
                p.judgeState2, p.judgeTransition1, p.judgeTransition2, p.expectedMachines,
                p.judgedCells);
    StadiumAutomata grid(SProblemData::kSide);
    for (int32_t cell = 0; cell < SProblemData::kCells; ++cell) {
        const int32_t machine = p.startMachines[static_cast<size_t>(cell)];
        if (machine != -1) {
            grid.PlaceMachine(machine, cell);
        }
    }
    for (int32_t n = 0; n < 4; ++n) {
        judging.Judge(grid, n);
        grid.Step();
    }
    ClearFSMRules();
    return 0;
}
