/*
 * Keeps the grids and counts of the shown run and copies them to and from the kept runs. MakeGrids
 * must run first, because the copying and history methods use the grids without a null check. The
 * history is two grids and a count that says how many of them are valid. The palette, picture and
 * mark lookups work on the mode, the problem and plain numbers, not on the grids.
 */
#include "activities/stadium/StadiumModel.h"

#include "activities/stadium/SJudging.h"
#include "activities/stadium/StadiumAutomata.h"
#include "platform/Exceptions.h"

#include <string>

using namespace stadiumlayout;

namespace {

// A base, not a picture of a machine: machine 1 gives 100210 and machine 12 gives 100221.
constexpr int32_t kFirstMachinePicture = 100209;
constexpr int32_t kLastPaletteMachine = 12;

} // namespace

// Defined here because unique_ptr needs the complete StadiumAutomata to destroy it, and the header
// only declares that class.
StadiumModel::SavedRun::SavedRun() = default;
StadiumModel::SavedRun::~SavedRun() = default;

StadiumModel::StadiumModel() = default;
StadiumModel::~StadiumModel() = default;

void StadiumModel::MakeGrids() {
    // Pointers to the owners, so the loop fills the members themselves: 17 grids with the two kind
    // runs.
    std::vector<std::unique_ptr<StadiumAutomata> *> grids = {
        &current_,
        &next_,
        &start_,
        &history1_,
        &history2_,
        &problemRun_.current,
        &problemRun_.start,
        &problemRun_.history1,
        &problemRun_.history2,
    };
    for (SavedRun &run : kindRuns_) {
        grids.insert(grids.end(), {&run.current, &run.start, &run.history1, &run.history2});
    }
    for (std::unique_ptr<StadiumAutomata> *grid : grids) {
        *grid = std::make_unique<StadiumAutomata>(kSide);
    }
}

StadiumModel::SavedRun &StadiumModel::KindRun(int32_t kind) {
    if (kind != 1 && kind != 2) {
        throw CException("Stadium: no kept state for kind " + std::to_string(kind));
    }
    return kindRuns_[static_cast<size_t>(kind - 1)];
}

const StadiumModel::SavedRun &StadiumModel::GetKindRun(int32_t kind) const {
    return const_cast<StadiumModel *>(this)->KindRun(kind);
}

// Copies contents, so the shown run stays usable. The grid computed ahead is not kept, and TakeRun
// does not touch nextStale_, which is left to the caller.
void StadiumModel::KeepRun(SavedRun &run, int32_t stepCount) const {
    run.empty = 0;
    run.stepCount = stepCount;
    run.current->CopyFrom(*current_);
    run.start->CopyFrom(*start_);
    run.historyCount = historyCount_;
    run.history1->CopyFrom(*history1_);
    run.history2->CopyFrom(*history2_);
    run.placedCount = placedCount_;
}

int32_t StadiumModel::TakeRun(const SavedRun &run) {
    // A run never kept comes back as cleared grids and step 0.
    if (run.empty != 0) {
        current_->ClearAll();
        start_->ClearAll();
        history1_->ClearAll();
        history2_->ClearAll();
        historyCount_ = 0;
        placedCount_ = 0;
        return 0;
    }
    current_->CopyFrom(*run.current);
    start_->CopyFrom(*run.start);
    historyCount_ = run.historyCount;
    history1_->CopyFrom(*run.history1);
    history2_->CopyFrom(*run.history2);
    placedCount_ = run.placedCount;
    return run.stepCount;
}

void StadiumModel::SaveHistory() {
    if (historyCount_ == 0) {
        history1_->CopyFrom(*current_);
        historyCount_ = 1;
        return;
    }
    historyCount_ = 2;
    // Swapping the owners saves a copy. With B in history1 and A in history2, saving C moves B to
    // history2 and overwrites A.
    std::swap(history1_, history2_);
    history1_->CopyFrom(*current_);
}

// Needs a history count of at least 1, which the caller must check. From C and B with count 2, C
// is shown, B moves to history1 and the count becomes 1.
void StadiumModel::TakeLastHistory() {
    current_->CopyFrom(*history1_);
    std::swap(history1_, history2_);
    --historyCount_;
}

bool StadiumModel::InProblemMode() const {
    if (mode_ != kFreePlay && mode_ != kProblems) {
        throw CException("Stadium: unknown pane mode " + std::to_string(mode_));
    }
    return mode_ == kProblems;
}

int32_t StadiumModel::PaletteMachine(int32_t kind, int32_t cell) const {
    if (mode_ != kFreePlay && mode_ != kProblems) {
        throw CException("Stadium: unknown pane mode " + std::to_string(mode_));
    }
    if (cell < 0 || cell >= kPaletteCount) {
        return -1;
    }
    if (mode_ == kProblems && problem_.paletteSlots[static_cast<size_t>(cell)] == 0) {
        return -1;
    }
    if (kind == 1) {
        return cell + 1;
    }
    if (kind == 2) {
        // Cell 3 is machine 10 here, and machine 4 for kind 1.
        return cell + 7;
    }
    return -1;
}

StadiumModel::PaletteSlots StadiumModel::EnabledPaletteSlots() const {
    if (InProblemMode()) {
        return problem_.paletteSlots;
    }
    PaletteSlots all;
    all.fill(1);
    return all;
}

bool StadiumModel::IsOpenInProblem(int32_t cell) const {
    // The cast turns a negative cell into a huge number, so it fails the size test as well.
    return static_cast<size_t>(cell) < problem_.fixedCells.size() &&
           problem_.fixedCells[static_cast<size_t>(cell)] == ' ';
}

int32_t StadiumModel::MachinePicture(int32_t machine) {
    if (machine < 1 || machine > kLastPaletteMachine) {
        throw CException("Stadium: no picture for machine " + std::to_string(machine));
    }
    return kFirstMachinePicture + machine;
}

int32_t StadiumModel::TableEntry(const std::vector<int32_t> &table, int32_t cell) {
    return static_cast<size_t>(cell) < table.size() ? table[static_cast<size_t>(cell)] : -1;
}

// Marks, hints and judging of the previous problem stay until the caller resets them.
void StadiumModel::SetProblem(const SProblemData &problem) {
    problem_ = problem;
    hasProblem_ = true;
}

// Made on first use; until then GetJudging answers null.
SJudging &StadiumModel::Judging() {
    if (judging_ == nullptr) {
        judging_ = std::make_unique<SJudging>();
    }
    return *judging_;
}

// Outside the grid a mark reads as 0 and SetCellMark does nothing, so a cell of -1 is harmless.
int32_t StadiumModel::GetCellMark(int32_t cell) const {
    if (cell < 0 || cell >= kCellCount) {
        return 0;
    }
    return cellMarks_[static_cast<size_t>(cell)];
}

void StadiumModel::SetCellMark(int32_t cell, int32_t mark) {
    if (cell >= 0 && cell < kCellCount) {
        cellMarks_[static_cast<size_t>(cell)] = mark;
    }
}
