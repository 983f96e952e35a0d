#pragma once
// StadiumModel: the state of the Stadium pane apart from what it shows. The mode and kind, the
// run's flags, the grids (the one shown, the one computed ahead, the run's start and the two
// last generations), the kept runs of problem mode and of each free-play kind, the problem with
// its marks, hints and judging (StadiumProblemState), the run's step count and what holds for
// the visit (StadiumVisit). The pane's odometer only shows the step count held here.

#include "activities/stadium/JStadiumPaneLayout.h"
#include "activities/stadium/model/StadiumProblemState.h"
#include "activities/stadium/model/StadiumRunFlags.h"
#include "activities/stadium/model/StadiumVisit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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

    // Mode switches: the running state, step count included, into a kept one and back.
    void KeepRun(SavedRun &run) const;
    void TakeRun(const SavedRun &run);
    // The kept problem run at the problem's start: its machines placed, nothing run yet. Taking
    // it puts the problem's start on show.
    void StartProblemRun();
    // The kept free-play state of kind 1 or 2; CException for any other.
    SavedRun &KindRun(int32_t kind);
    SavedRun &ProblemRun() { return problemRun_; }

    // The generation about to change goes into the history (the older one drops out).
    void SaveHistory();
    // Step back: the last generation of the history becomes the shown grid, one step fewer.
    void StepBack();
    // A generation was shown.
    void CountStep() { ++stepCount_; }
    // Every run from scratch: no steps, no history; ClearRun also forgets what was placed.
    void ClearRun();
    // The shown grid back to the run's start.
    void RewindToStart();
    // After an edit: every machine back to its start state, which becomes the run's start.
    void RestartFromCurrent();
    // A set-up read into the shown grid with that many machines placed becomes the run's start.
    void StartFromCurrent(int32_t placed);
    // The shown grid becomes the run's start.
    void MarkStart();
    // The child's edits of the shown grid, with the placed count they change.
    void PlaceMachine(int32_t machine, int32_t cell);
    void RemoveMachine(int32_t cell);
    void MoveMachine(int32_t machine, int32_t from, int32_t to);
    void SwapCurrentAndNext() { std::swap(current_, next_); }

    // Throws CException in a mode other than free play and problems.
    bool InProblemMode() const;
    // The machine of a palette cell (0 to 5) for the kind: -1 for kind 0, another kind or a cell
    // the problem does not offer; else 1 to 6 (kind 1) or 7 to 12 (kind 2). CException in a mode
    // other than free play and problems.
    int32_t PaletteMachine(int32_t kind, int32_t cell) const;
    // All six in free play, the problem's in problem mode; CException in another mode.
    PaletteSlots EnabledPaletteSlots() const;
    // 100209 + machine for machines 1 to 12; CException for any other.
    static int32_t MachinePicture(int32_t machine);

    int32_t GetMode() const { return mode_; }
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t GetKind() const { return kind_; }
    void SetKind(int32_t kind) { kind_ = kind; }
    int32_t GetEntryKind() const { return entryKind_; }
    void SetEntryKind(int32_t kind) { entryKind_ = kind; }
    int32_t IsFirstProblemEntry() const { return firstProblemEntry_; }
    void SetFirstProblemEntry(int32_t first) { firstProblemEntry_ = first; }
    int32_t IsEditingEnabled() const { return editingEnabled_; }
    void SetEditingEnabled(int32_t enabled) { editingEnabled_ = enabled; }
    int32_t GetPlacedCount() const { return placedCount_; }
    void SetPlacedCount(int32_t count) { placedCount_ = count; }
    int32_t GetHistoryCount() const { return historyCount_; }
    void SetHistoryCount(int32_t count) { historyCount_ = count; }
    // The generations shown since the run's start.
    int32_t GetStepCount() const { return stepCount_; }
    void SetStepCount(int32_t count) { stepCount_ = count; }

    StadiumAutomata *GetCurrent() const { return current_.get(); }
    StadiumAutomata *GetNext() const { return next_.get(); }
    StadiumAutomata *GetStart() const { return start_.get(); }
    StadiumAutomata *GetHistory1() const { return history1_.get(); }
    StadiumAutomata *GetHistory2() const { return history2_.get(); }

    // How the run stands.
    StadiumRunFlags &Flags() { return flags_; }
    const StadiumRunFlags &Flags() const { return flags_; }
    // The problem with its judging, marks and hints.
    StadiumProblemState &Problem() { return problem_; }
    const StadiumProblemState &Problem() const { return problem_; }
    // The options, what is open over the pane and the hints given once a visit.
    StadiumVisit &Visit() { return visit_; }
    const StadiumVisit &Visit() const { return visit_; }

private:
    int32_t mode_ = kProblems;
    int32_t kind_ = 0;
    // The kind free play comes back to; before problems were ever entered, the first kind.
    int32_t entryKind_ = 1;
    int32_t firstProblemEntry_ = 1;
    int32_t editingEnabled_ = 0;
    int32_t placedCount_ = 0;
    int32_t historyCount_ = 0;
    int32_t stepCount_ = 0;
    std::unique_ptr<StadiumAutomata> current_;
    std::unique_ptr<StadiumAutomata> next_;
    std::unique_ptr<StadiumAutomata> start_;
    std::unique_ptr<StadiumAutomata> history1_;
    std::unique_ptr<StadiumAutomata> history2_;
    SavedRun problemRun_;
    // The free-play states of kinds 1 and 2.
    std::array<SavedRun, 2> kindRuns_;
    StadiumRunFlags flags_;
    StadiumProblemState problem_;
    StadiumVisit visit_;
};
