/*
 * Keeps the Stadium pane's run: the shown grid, its start, up to two earlier generations and the
 * counts that go with them. Mode and kind switches copy that set into a kept run and back, so a
 * kept run never shares a grid with the shown one. MakeGrids has to come first, since the run
 * methods work on the grids it creates. History grids count only as far as historyCount_ says, so
 * several resets just zero it.
 */
#include "activities/stadium/model/StadiumModel.h"

#include "activities/stadium/machines/StadiumAutomata.h"
#include "platform/Exceptions.h"

#include <string>

using namespace stadiumlayout;

namespace {

// Added to a machine number that starts at 1, so machine 1 gets 100210 and machine 12 gets 100221.
constexpr int32_t kFirstMachinePicture = 100209;
constexpr int32_t kLastPaletteMachine = 12;

} // namespace

// Defined here, where StadiumAutomata is complete: the header only declares it, and unique_ptr
// needs the full type to delete a grid.
StadiumModel::SavedRun::SavedRun() = default;
StadiumModel::SavedRun::~SavedRun() = default;

StadiumModel::StadiumModel() = default;
StadiumModel::~StadiumModel() = default;

void StadiumModel::MakeGrids() {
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

// The grid computed ahead and the run flags are not part of a kept run.
void StadiumModel::KeepRun(SavedRun &run) const {
    run.empty = 0;
    run.stepCount = stepCount_;
    run.current->CopyFrom(*current_);
    run.start->CopyFrom(*start_);
    run.historyCount = historyCount_;
    run.history1->CopyFrom(*history1_);
    run.history2->CopyFrom(*history2_);
    run.placedCount = placedCount_;
}

void StadiumModel::TakeRun(const SavedRun &run) {
    // The grids of an empty kept run are not read; the shown run is emptied instead.
    if (run.empty != 0) {
        current_->ClearAll();
        start_->ClearAll();
        history1_->ClearAll();
        history2_->ClearAll();
        historyCount_ = 0;
        placedCount_ = 0;
        stepCount_ = 0;
        return;
    }
    current_->CopyFrom(*run.current);
    start_->CopyFrom(*run.start);
    historyCount_ = run.historyCount;
    history1_->CopyFrom(*run.history1);
    history2_->CopyFrom(*run.history2);
    placedCount_ = run.placedCount;
    stepCount_ = run.stepCount;
}

void StadiumModel::StartProblemRun() {
    SavedRun &run = problemRun_;
    const std::vector<int32_t> &machines = problem_.GetData().startMachines;
    run.empty = 0;
    run.stepCount = 0;
    run.current->ClearAll();
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const size_t index = static_cast<size_t>(cell);
        // Only -1 means an empty seat; cells past the table's end stay empty too, and a number
        // outside 1 to 18 makes PlaceMachine throw.
        if (index < machines.size() && machines[index] != -1) {
            run.current->PlaceMachine(machines[index], cell);
        }
    }
    run.start->CopyFrom(*run.current);
    run.historyCount = 0;
    run.history1->ClearAll();
    run.history2->ClearAll();
    run.placedCount = 0;
}

void StadiumModel::SaveHistory() {
    if (historyCount_ == 0) {
        history1_->CopyFrom(*current_);
        historyCount_ = 1;
        return;
    }
    historyCount_ = 2;
    // The swap moves the newer generation to history2_ without a copy and frees the oldest grid
    // for overwriting: after saving A, B and C, history1_ holds C and history2_ holds B.
    std::swap(history1_, history2_);
    history1_->CopyFrom(*current_);
}

void StadiumModel::StepBack() {
    --stepCount_;
    current_->CopyFrom(*history1_);
    // The older generation moves up to history1_, ready for a second step back. The caller must
    // have at least one generation in the history.
    std::swap(history1_, history2_);
    --historyCount_;
}

void StadiumModel::ClearRun() {
    placedCount_ = 0;
    stepCount_ = 0;
    historyCount_ = 0;
}

void StadiumModel::RewindToStart() {
    historyCount_ = 0;
    current_->CopyFrom(*start_);
    stepCount_ = 0;
}

void StadiumModel::RestartFromCurrent() {
    stepCount_ = 0;
    historyCount_ = 0;
    // Rewinding before the copy gives the start the initial states too.
    current_->Rewind();
    start_->CopyFrom(*current_);
}

void StadiumModel::StartFromCurrent(int32_t placed) {
    stepCount_ = 0;
    start_->CopyFrom(*current_);
    historyCount_ = 0;
    placedCount_ = placed;
}

void StadiumModel::MarkStart() {
    start_->CopyFrom(*current_);
}

void StadiumModel::PlaceMachine(int32_t machine, int32_t cell) {
    current_->PlaceMachine(machine, cell);
    ++placedCount_;
}

void StadiumModel::RemoveMachine(int32_t cell) {
    current_->ClearCell(cell);
    --placedCount_;
}

void StadiumModel::MoveMachine(int32_t machine, int32_t from, int32_t to) {
    // Clearing first keeps the machine when both cells are the same. It is placed anew, so it
    // returns to its initial state.
    current_->ClearCell(from);
    current_->PlaceMachine(machine, to);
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
    if (mode_ == kProblems && problem_.GetData().paletteSlots[static_cast<size_t>(cell)] == 0) {
        return -1;
    }
    if (kind == 1) {
        return cell + 1;
    }
    if (kind == 2) {
        return cell + 7;
    }
    return -1;
}

StadiumModel::PaletteSlots StadiumModel::EnabledPaletteSlots() const {
    // An unknown mode throws here, so what follows is free play.
    if (InProblemMode()) {
        return problem_.GetData().paletteSlots;
    }
    PaletteSlots all;
    all.fill(1);
    return all;
}

int32_t StadiumModel::MachinePicture(int32_t machine) {
    if (machine < 1 || machine > kLastPaletteMachine) {
        throw CException("Stadium: no picture for machine " + std::to_string(machine));
    }
    return kFirstMachinePicture + machine;
}
