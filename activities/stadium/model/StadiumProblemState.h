#pragma once
// StadiumProblemState: the problem the Stadium pane works on with what goes with it: the
// judging of its runs, the marks on the seats, the hints the child took and whether the child
// solved it unaided. The problem manager and the statement on show are StadiumProblemView's.

#include "activities/stadium/JStadiumPaneLayout.h"
#include "activities/stadium/problems/SProblemData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class SJudging;

class StadiumProblemState {
public:
    StadiumProblemState();
    ~StadiumProblemState();
    StadiumProblemState(const StadiumProblemState &) = delete;
    StadiumProblemState &operator=(const StadiumProblemState &) = delete;

    // The problem the pane works on (the commands' and the tests' way in; a fetch sets it too).
    void Set(const SProblemData &problem);
    SProblemData &GetData() { return problem_; }
    const SProblemData &GetData() const { return problem_; }
    // Whether a problem was fetched; without one problem mode has nothing to show.
    bool HasProblem() const { return hasProblem_; }
    // A seat of the problem the child may fill or empty.
    bool IsOpen(int32_t cell) const;

    // The judging of the problem's runs; made with the grids, or at the first problem set-up.
    SJudging *GetJudging() const { return judging_.get(); }
    SJudging &Judging();
    // The problem's start: its own marks, no hint taken, the judging set to its targets.
    void Start();

    int32_t IsUnaided() const { return unaided_; }
    void SetUnaided(int32_t unaided) { unaided_ = unaided; }
    // Marks 1 to 4 tint a seat; 0 outside the grid.
    int32_t GetCellMark(int32_t cell) const;
    // The hint control was used before the run started; answers how often so far.
    int32_t CountHint() { return ++hintCount_; }
    // The seats the hints point at, marked.
    void MarkHints();
    // The next seat after the last one pointed at whose hint names a machine, going round the
    // grid once; -1 when none does.
    int32_t NextHintCell();
    int32_t GetHintCell() const { return hintCell_; }

    // The problem's table entry of the cell; -1 past its end.
    static int32_t TableEntry(const std::vector<int32_t> &table, int32_t cell);

private:
    SProblemData problem_;
    bool hasProblem_ = false;
    std::unique_ptr<SJudging> judging_;
    int32_t unaided_ = 1;
    std::array<int32_t, stadiumlayout::kCellCount> cellMarks_{};
    int32_t hintCount_ = 0;
    int32_t hintCell_ = -1;
};
