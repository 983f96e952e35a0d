/*
 * Holds a copy of the problem with the seat marks, hint position and judging that go with it. Set
 * only stores the data; Start has to follow to reset marks and hints and hand the judging its
 * targets. Cell lookups allow for tables shorter than the grid.
 */
#include "activities/stadium/model/StadiumProblemState.h"

#include "activities/stadium/problems/SJudging.h"

#include <algorithm>

using namespace stadiumlayout;

StadiumProblemState::StadiumProblemState() = default;
StadiumProblemState::~StadiumProblemState() = default;

void StadiumProblemState::Set(const SProblemData &problem) {
    problem_ = problem;
    hasProblem_ = true;
}

bool StadiumProblemState::IsOpen(int32_t cell) const {
    // A negative cell becomes a huge size_t and fails the size check, so it is not open.
    return static_cast<size_t>(cell) < problem_.fixedCells.size() &&
           problem_.fixedCells[static_cast<size_t>(cell)] == ' ';
}

SJudging &StadiumProblemState::Judging() {
    if (judging_ == nullptr) {
        judging_ = std::make_unique<SJudging>();
    }
    return *judging_;
}

void StadiumProblemState::Start() {
    cellMarks_.fill(0);
    const std::vector<int32_t> &marks = problem_.startMarks;
    for (int32_t cell = 0; cell < kCellCount && static_cast<size_t>(cell) < marks.size(); ++cell) {
        cellMarks_[static_cast<size_t>(cell)] = marks[static_cast<size_t>(cell)];
    }
    hintCount_ = 0;
    hintCell_ = -1;
    Judging().Set(problem_.judgeTarget, problem_.judgeKind, problem_.judgeStep,
                  problem_.judgeCollisions, problem_.judgeState1, problem_.judgeState2,
                  problem_.judgeTransition1, problem_.judgeTransition2, problem_.expectedMachines,
                  problem_.judgedCells);
}

int32_t StadiumProblemState::GetCellMark(int32_t cell) const {
    if (cell < 0 || cell >= kCellCount) {
        return 0;
    }
    return cellMarks_[static_cast<size_t>(cell)];
}

void StadiumProblemState::MarkHints() {
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        // A cell past the table's end reads -1, which max turns into 0, no mark.
        cellMarks_[static_cast<size_t>(cell)] = std::max(0, TableEntry(problem_.hintMarks, cell));
    }
}

int32_t StadiumProblemState::NextHintCell() {
    for (int32_t tried = 0; tried < kCellCount; ++tried) {
        // From -1 the first try is cell 0. A full round ends on the cell it started from, so a
        // lone hint is found again.
        hintCell_ = hintCell_ + 1 < kCellCount ? hintCell_ + 1 : 0;
        if (TableEntry(problem_.hintMachines, hintCell_) != -1) {
            return hintCell_;
        }
    }
    return -1;
}

int32_t StadiumProblemState::TableEntry(const std::vector<int32_t> &table, int32_t cell) {
    return static_cast<size_t>(cell) < table.size() ? table[static_cast<size_t>(cell)] : -1;
}
