#pragma once
// SJudging: whether a Stadium run has solved its problem. After every step the pane asks
// `Judge`, which scores the grid and the step's lists against the target: the score is the sum of
// what the enabled criteria count, and the kind letter says how it meets the target:
//   'S' the score reaches the target;            'A' the total over the steps reaches it;
//   'F' as 'S', but only after the judged step;  'O' as 'S', only at the judged step;
//   'T' two criteria in turn, each until its own total reaches the target;
//   'U' the layout at step 0 was the expected one, answered at the judged step;
// any other letter is never met.

#include "activities/stadium/problems/JudgingSpec.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <vector>

class StadiumAutomata;

class SJudging {
public:
    // The expected machines and the cell mask hold one entry per cell of this grid.
    static constexpr int32_t kCells = 49;

    SJudging() = default;
    virtual ~SJudging() = default;

    // Starts a new problem. A blank or empty name turns nothing on; "FS_any_any" and
    // "FS_<ordinal>_any" (likewise "FTRANS_...") count any machine or one machine, any other
    // name the one id it names (-1, counting nothing, for no name at all). Lists that do not
    // hold kCells entries throw CException and change nothing.
    void Set(int32_t target, int32_t kindLetter, int32_t step, int32_t collisions,
             const XString &firstState, const XString &secondState, const XString &firstTransition,
             const XString &secondTransition, const std::vector<int32_t> &expectedMachines,
             const std::vector<char> &cellMask);
    // Back to the start of a run.
    void Reset();
    // Whether the run meets its judging at step n; reads the grid and its last step's lists.
    bool Judge(const StadiumAutomata &automata, int32_t n);
    int32_t Score(const StadiumAutomata &automata) const;

    // Letter 'T': the template's first enabled criterion from the criterion index on becomes
    // the only one; with none left the index ends at 13 and all the template's criteria stay.
    void SelectNextCriterion();
    void ClearCriteria();

    int32_t GetTotal() const { return total_; }
    int32_t GetPhase() const { return phase_; }
    int32_t GetCriterionIndex() const { return criterionIndex_; }
    const JudgingSpec &GetSpec() const { return spec_; }
    const JudgingSpec &GetTemplate() const { return template_; }

private:
    bool InMask(int32_t cell) const;
    int32_t CountTransition(int32_t transition) const;
    bool LayoutMatches(const StadiumAutomata &automata) const;
    bool JudgeInTurn(const StadiumAutomata &automata);

    int32_t total_ = 0;
    JudgingSpec spec_;
    int32_t phase_ = 0;
    int32_t criterionIndex_ = 0;
    JudgingSpec template_;
};
