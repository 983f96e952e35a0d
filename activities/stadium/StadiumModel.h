#pragma once
// StadiumModel: the state of the Stadium pane apart from what it shows. The mode and kind, the
// run's flags, the grids (the one shown, the one computed ahead, the run's start and the two
// last generations), the kept runs of problem mode and of each free-play kind, the problem with
// its marks, hints and judging, and the flags of what is open. The step count is not here: the
// odometer on the pane holds it.

#include "activities/stadium/JStadiumPaneLayout.h"
#include "activities/stadium/SProblemData.h"
#include "activities/stadium/StadiumPaneIds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class SJudging;
class StadiumAutomata;

class StadiumModel {
public:
    enum Mode : int32_t { kFreePlay = 0, kProblems = 1 };
    using PaletteSlots = std::array<int32_t, stadiumlayout::kPaletteCount>;

    // The machines and counts of a run kept while it is not shown (problem mode while free play
    // shows, or the other kind's).
    struct SavedRun {
        int32_t empty = 1;
        int32_t stepCount = 0;
        std::unique_ptr<StadiumAutomata> current;
        std::unique_ptr<StadiumAutomata> start;
        int32_t historyCount = 0;
        std::unique_ptr<StadiumAutomata> history1;
        std::unique_ptr<StadiumAutomata> history2;
        int32_t placedCount = 0;

        SavedRun();
        ~SavedRun();
    };

    StadiumModel();
    ~StadiumModel();
    StadiumModel(const StadiumModel &) = delete;
    StadiumModel &operator=(const StadiumModel &) = delete;

    // Every grid, empty.
    void MakeGrids();

    // Mode switches: the running state into a kept one and back. The step count travels with
    // the kept run; TakeRun answers the one to show.
    void KeepRun(SavedRun &run, int32_t stepCount) const;
    int32_t TakeRun(const SavedRun &run);
    // The kept free-play state of kind 1 or 2; CException for any other.
    SavedRun &KindRun(int32_t kind);
    const SavedRun &GetKindRun(int32_t kind) const;
    SavedRun &ProblemRun() { return problemRun_; }
    const SavedRun &GetProblemRun() const { return problemRun_; }

    // The generation about to change goes into the history (the older one drops out).
    void SaveHistory();
    // Step back: the last generation of the history becomes the shown grid.
    void TakeLastHistory();
    void SwapCurrentAndNext() { std::swap(current_, next_); }

    // Throws CException in a mode other than free play and problems.
    bool InProblemMode() const;
    // The machine of a palette cell (0 to 5) for the kind: -1 for kind 0, another kind or a cell
    // the problem does not offer; else 1 to 6 (kind 1) or 7 to 12 (kind 2). CException in a mode
    // other than free play and problems.
    int32_t PaletteMachine(int32_t kind, int32_t cell) const;
    // All six in free play, the problem's in problem mode; CException in another mode.
    PaletteSlots EnabledPaletteSlots() const;
    // A seat of the problem the child may fill or empty.
    bool IsOpenInProblem(int32_t cell) const;
    // Whether a drag may start now.
    bool CanPickUp() const { return runMode_ == 0 && stepping_ == 0 && solved_ == 0; }
    // 100209 + machine for machines 1 to 12; CException for any other.
    static int32_t MachinePicture(int32_t machine);
    // The problem's hint table entry of the cell; -1 past its end.
    static int32_t TableEntry(const std::vector<int32_t> &table, int32_t cell);

    int32_t GetMode() const { return mode_; }
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t GetKind() const { return kind_; }
    void SetKind(int32_t kind) { kind_ = kind; }
    int32_t GetEntryKind() const { return entryKind_; }
    void SetEntryKind(int32_t kind) { entryKind_ = kind; }
    // 0 stopped, 1 running freely, 2 up to the step limit, 3 past it.
    int32_t GetRunMode() const { return runMode_; }
    void SetRunMode(int32_t runMode) { runMode_ = runMode; }
    int32_t IsStepping() const { return stepping_; }
    void SetStepping(int32_t stepping) { stepping_ = stepping; }
    int32_t IsSolved() const { return solved_; }
    void SetSolved(int32_t solved) { solved_ = solved; }
    int32_t IsReadyForTick() const { return readyForTick_; }
    void SetReadyForTick(int32_t ready) { readyForTick_ = ready; }
    int32_t IsNextStale() const { return nextStale_; }
    void SetNextStale(int32_t stale) { nextStale_ = stale; }
    int32_t IsStepFailed() const { return stepFailed_; }
    void SetStepFailed(int32_t failed) { stepFailed_ = failed; }
    int32_t IsFirstProblemEntry() const { return firstProblemEntry_; }
    void SetFirstProblemEntry(int32_t first) { firstProblemEntry_ = first; }
    int32_t IsEditingEnabled() const { return editingEnabled_; }
    void SetEditingEnabled(int32_t enabled) { editingEnabled_ = enabled; }
    int32_t GetPlacedCount() const { return placedCount_; }
    void SetPlacedCount(int32_t count) { placedCount_ = count; }
    int32_t GetHistoryCount() const { return historyCount_; }
    void SetHistoryCount(int32_t count) { historyCount_ = count; }

    StadiumAutomata *GetCurrent() const { return current_.get(); }
    StadiumAutomata *GetNext() const { return next_.get(); }
    StadiumAutomata *GetStart() const { return start_.get(); }
    StadiumAutomata *GetHistory1() const { return history1_.get(); }
    StadiumAutomata *GetHistory2() const { return history2_.get(); }

    // The problem the pane works on (the commands' and the tests' way in; a fetch sets it too).
    void SetProblem(const SProblemData &problem);
    SProblemData &GetProblem() { return problem_; }
    const SProblemData &GetProblem() const { return problem_; }
    // Whether a problem was fetched; without one problem mode has nothing to show.
    bool HasProblem() const { return hasProblem_; }
    // The judging of the problem's runs; made with the grids, or at the first problem set-up.
    SJudging *GetJudging() const { return judging_.get(); }
    SJudging &Judging();
    int32_t IsUnaided() const { return unaided_; }
    void SetUnaided(int32_t unaided) { unaided_ = unaided; }
    int32_t GetCellMark(int32_t cell) const;
    void SetCellMark(int32_t cell, int32_t mark);
    void ClearCellMarks() { cellMarks_.fill(0); }
    int32_t GetHintCount() const { return hintCount_; }
    void SetHintCount(int32_t count) { hintCount_ = count; }
    int32_t GetHintCell() const { return hintCell_; }
    void SetHintCell(int32_t cell) { hintCell_ = cell; }

    int32_t GetSampleSetUp() const { return sampleSetUp_; }
    void SetSampleSetUp(int32_t id) { sampleSetUp_ = id; }
    int32_t IsSavingAllowed() const { return savingAllowed_; }
    void SetSavingAllowed(int32_t allowed) { savingAllowed_ = allowed; }
    int32_t AreGrowSlidesAllowed() const { return growSlidesAllowed_; }
    void SetGrowSlidesAllowed(int32_t allowed) { growSlidesAllowed_ = allowed; }
    int32_t IsGuideOpen() const { return guideOpen_; }
    void SetGuideOpen(int32_t open) { guideOpen_ = open; }
    int32_t IsFileDialogOpen() const { return fileDialogOpen_; }
    void SetFileDialogOpen(int32_t open) { fileDialogOpen_ = open; }
    int32_t IsLeaving() const { return leaving_; }
    void SetLeaving(int32_t leaving) { leaving_ = leaving; }
    // The spoken hints after the run started come once a visit.
    int32_t IsProblemDropHintGiven() const { return problemDropHintGiven_; }
    void SetProblemDropHintGiven() { problemDropHintGiven_ = 1; }
    int32_t IsFreeDropHintGiven() const { return freeDropHintGiven_; }
    void SetFreeDropHintGiven() { freeDropHintGiven_ = 1; }

private:
    int32_t mode_ = kProblems;
    int32_t kind_ = 0;
    // The kind free play comes back to; before problems were ever entered, the first kind.
    int32_t entryKind_ = 1;
    int32_t runMode_ = 0;
    int32_t stepping_ = 0;
    int32_t solved_ = 0;
    int32_t readyForTick_ = 1;
    int32_t nextStale_ = 1;
    // A generation whose step failed is neither shown nor counted.
    int32_t stepFailed_ = 0;
    int32_t firstProblemEntry_ = 1;
    int32_t editingEnabled_ = 0;
    int32_t placedCount_ = 0;
    int32_t historyCount_ = 0;
    std::unique_ptr<StadiumAutomata> current_;
    std::unique_ptr<StadiumAutomata> next_;
    std::unique_ptr<StadiumAutomata> start_;
    std::unique_ptr<StadiumAutomata> history1_;
    std::unique_ptr<StadiumAutomata> history2_;
    SavedRun problemRun_;
    // The free-play states of kinds 1 and 2.
    std::array<SavedRun, 2> kindRuns_;
    SProblemData problem_;
    bool hasProblem_ = false;
    std::unique_ptr<SJudging> judging_;
    int32_t unaided_ = 1;
    std::array<int32_t, stadiumlayout::kCellCount> cellMarks_{};
    int32_t hintCount_ = 0;
    int32_t hintCell_ = -1;
    int32_t sampleSetUp_ = stadiumids::kFirstSampleSetUp;
    int32_t savingAllowed_ = 1;
    int32_t growSlidesAllowed_ = 1;
    int32_t guideOpen_ = 0;
    int32_t fileDialogOpen_ = 0;
    int32_t leaving_ = 0;
    int32_t problemDropHintGiven_ = 0;
    int32_t freeDropHintGiven_ = 0;
};
