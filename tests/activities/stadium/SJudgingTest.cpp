/*
 * Checks how a grid of machines is scored against a set of criteria and how the scores become a
 * yes or no at each step. A test fills the global rule lists, places machines, steps the grid,
 * hands names and mask to the judging and then compares Score or a string of Judge answers.
 * Transition and collision criteria look at what the latest step did, so the grid must be stepped
 * before they can count. Reset brings back the spec as it was set, after totals or a change of
 * criterion have altered the working state.
 */
#include "activities/stadium/problems/SJudging.h"

#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "platform/Exceptions.h"
#include "tests/activities/stadium/StadiumTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using stadtest::kDown;
using stadtest::kLeft;
using stadtest::kRight;
using stadtest::Rule;
using stadtest::Spawn;

// An empty or blank name leaves its criterion off, so a test fills in just the names it needs.
struct Names {
    const char *firstState = "";
    const char *secondState = "";
    const char *firstTransition = "";
    const char *secondTransition = "";
};

class SJudgingTest : public stadtest::RulesFixture {
protected:
    // The lists go over as they are at this moment, so the mask and the expected layout have to be
    // ready before the call.
    void SetSpec(int32_t target, char kind, int32_t step, const Names &names,
                 int32_t collisions = 0) {
        judging_.Set(target, kind, step, collisions, names.firstState, names.secondState,
                     names.firstTransition, names.secondTransition, expected_, mask_);
    }
    // A space takes a cell out of the judging and 'x' keeps it in.
    void MaskOut(std::initializer_list<int32_t> cells) {
        for (const int32_t cell : cells) {
            mask_[static_cast<size_t>(cell)] = ' ';
        }
    }
    // The answers of Judge at steps 0 to count - 1 as 'T' and 'F', the grid stepped after each.
    std::string Run(int32_t count) {
        // Judging comes before stepping, so answer n sees the grid after n steps. The grid ends up
        // stepped count times, one step past the last answer.
        std::string answers;
        for (int32_t n = 0; n < count; ++n) {
            answers += judging_.Judge(grid_, n) ? 'T' : 'F';
            grid_.Step();
        }
        return answers;
    }

    StadiumAutomata grid_{7};
    SJudging judging_;
    // One entry for each of the 7 x 7 cells; -1 expects the cell to be empty.
    std::vector<int32_t> expected_ = std::vector<int32_t>(49, -1);
    std::vector<char> mask_ = std::vector<char>(49, 'x');
};

TEST_F(SJudgingTest, StateAndTransitionCriteria) {
    const int32_t thirdFirst = LookupTransitionName("FTRANS_third_1");
    FSMRuleList(1) = {Rule(100, 101, -1, 1001)};
    FSMRuleList(2) = {Rule(150, 151, -1, 1031)};
    FSMRuleList(3) = {Rule(200, 230, -1, thirdFirst)};
    grid_.PlaceMachine(1, 0);
    grid_.PlaceMachine(3, 10);
    grid_.SetCell(3, 249, 11, 1000); // no rule: no transition after the step
    grid_.PlaceMachine(2, 20);
    grid_.SetCell(4, 250, 30, 1000); // the fourth machine's first state is no third's
    // The step fires the rules of cells 0, 10 and 20; cells 11 and 30 keep their states.
    grid_.Step();
    MaskOut({20, 30});
    // Unmasked: cell 0 first 101 (1001), cell 10 third 230 (third 1), cell 11 third 249 (none).
    struct Case {
        Names names;
        int32_t score;
    };
    // Each name is scored on its own and the results are added, even for the same name twice:
    // "FS_any_any" finds 3 cells, so two of them give 6. "FTRANS_any_any" gives 2 because cell 11
    // took no transition. "FS_second_2" and "FTRANS_second_1" would match cell 20, but it is
    // masked.
    const Case cases[] = {
        {{"FS_third_any"}, 2},
        {{"FS_any_any", "FS_any_any"}, 6},
        {{"FS_first_2"}, 1},
        {{"FS_second_2"}, 0},
        {{"FS_first_2", "FS_third_any"}, 3},
        {{"FS_nothing"}, 0},
        {{"", "", "FTRANS_any_any"}, 2},
        {{"", "", "", "FTRANS_third_any"}, 1},
        {{"", "", "FTRANS_first_1", "FTRANS_first_1"}, 2},
        {{"", "", "FTRANS_second_1"}, 0},
        {{"", "", "", "   "}, 0},
    };
    for (const Case &c : cases) {
        SetSpec(1, 'S', 0, c.names);
        EXPECT_EQ(judging_.Score(grid_), c.score)
            << c.names.firstState << " / " << c.names.secondState << " / "
            << c.names.firstTransition << " / " << c.names.secondTransition;
    }
}

TEST_F(SJudgingTest, SetTurnsOnOneCriterionPerName) {
    // Slot 0 of the flags is the collision criterion. "FS_third_any" turns on slot 2 with machine
    // number 3 as its value, and the second state name uses slot 4 for a single state. Blank names
    // turn on nothing.
    SetSpec(1, 'S', 0, {"FS_third_any", "nonsense", "", "  "}, 1);
    const JudgingSpec &wanted = judging_.GetSpec();
    std::array<int32_t, 13> flags{};
    std::array<int32_t, 13> values{};
    // A criterion that is off, or that needs no value, holds -1.
    values.fill(-1);
    flags[0] = 1;
    flags[2] = 1;
    values[2] = 3;
    flags[4] = 1; // a name that is no state counts by the id -1, which is no state
    EXPECT_EQ(wanted.flags, flags);
    EXPECT_EQ(wanted.values, values);

    // The vocabulary spells the twelfth machine this way. "FS_second_initial" resolves to 150, the
    // state in which machine 2 starts. An unknown transition name acts like an unknown state: slot
    // 10 is on with the id -1.
    SetSpec(1, 'S', 0, {"FS_twelveth_any", "FS_second_initial", "FTRANS_any_any", "FTRANS_x"});
    EXPECT_EQ(judging_.GetSpec().values[2], 12);
    EXPECT_EQ(judging_.GetSpec().values[4], 150);
    EXPECT_EQ(judging_.GetSpec().flags[9], 1);
    EXPECT_EQ(judging_.GetSpec().values[10], -1);
    EXPECT_EQ(judging_.GetSpec().flags[10], 1);
}

// A collision is booked on the cell of the machine that wanted to move, not on the contested cell.
// Masking 16 therefore takes one away, while masking 17 changes nothing. Spawns that collide add
// nothing, so a move against a spawn gives 1.
TEST_F(SJudgingTest, CollisionsOfMovesCountWhereTheMoverIsJudged) {
    struct Case {
        const char *what;
        int32_t leftAction;  // machine 1 at cell 16, aiming at 17
        int32_t rightAction; // machine 2 at cell 18, aiming at 17
        std::vector<int32_t> maskedOut;
        int32_t score;
    };
    const Case cases[] = {
        {"two moves", kRight, kLeft, {}, 2},
        {"two moves, one masked", kRight, kLeft, {16}, 1},
        {"two moves, both masked", kRight, kLeft, {16, 18}, 0},
        {"the target masked", kRight, kLeft, {17}, 2},
        {"a move and a spawn", kRight, Spawn(4, kLeft), {}, 1},
        {"two spawns", Spawn(5, kRight), Spawn(4, kLeft), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        stadtest::StepContest(grid_, c.leftAction, c.rightAction);
        // The cells masked by the previous case have to come back first.
        mask_.assign(49, 'x');
        for (const int32_t cell : c.maskedOut) {
            MaskOut({cell});
        }
        // No names are given, so the score comes from the collisions alone.
        SetSpec(1, 'S', 0, {}, 1);
        EXPECT_EQ(judging_.Score(grid_), c.score);
    }
}

TEST_F(SJudgingTest, VanishCountsItsTransitionEvenMaskedOut) {
    // The machine leaves the grid in the same step that fires its transition, so its cell can no
    // longer tell what happened. The step's action list still holds the transition.
    FSMRuleList(1) = {Rule(100, 105, CellAction::kVanish, 1005)};
    grid_.PlaceMachine(1, 24);
    grid_.Step();
    ASSERT_EQ(grid_.CellMachine(24), nullptr);
    MaskOut({24});
    // The exact name, the machine's "any" and the general "any" each find the same single
    // transition, masked or not.
    for (const char *name : {"FTRANS_first_5", "FTRANS_first_any", "FTRANS_any_any"}) {
        SetSpec(1, 'S', 0, {"", "", name});
        EXPECT_EQ(judging_.Score(grid_), 1) << name;
    }
    SetSpec(1, 'S', 0, {"", "", "FTRANS_first_4"});
    EXPECT_EQ(judging_.Score(grid_), 0);
}

// Four machines that never fire give a score of 4 at every step under "FS_any_any".
TEST_F(SJudgingTest, KindLetters) {
    struct Case {
        char kind;
        int32_t target;
        int32_t step;
        int32_t machines;
        const char *answers; // at steps 0 to 7
    };
    // 'S' compares the score of the step itself, so 4 reaches 4 but not 5. 'A' adds up: 4, 8, 12,
    // and 10 is reached at step 2. 'F' with step 5 first answers yes at step 6, and 'O' can say
    // yes at its one step, if the score is high enough there. Unknown letters, and a lower-case
    // 's', answer no even for a target of 0.
    const Case cases[] = {
        {'S', 4, 0, 4, "TTTTTTTT"}, {'S', 5, 0, 4, "FFFFFFFF"}, {'A', 10, 0, 4, "FFTTTTTT"},
        {'F', 1, 5, 4, "FFFFFFTT"}, {'O', 2, 3, 4, "FFFTFFFF"}, {'O', 2, 3, 1, "FFFFFFFF"},
        {'X', 0, 0, 4, "FFFFFFFF"}, {'s', 0, 0, 4, "FFFFFFFF"},
    };
    for (const Case &c : cases) {
        grid_.ClearAll();
        for (int32_t i = 0; i < c.machines; ++i) {
            grid_.PlaceMachine(i + 1, i * 9);
        }
        SetSpec(c.target, c.kind, c.step, {"FS_any_any"});
        EXPECT_EQ(Run(8), c.answers)
            << c.kind << " target " << c.target << " step " << c.step << " machines " << c.machines;
    }
}

TEST_F(SJudgingTest, RunningTotalStartsOverOnReset) {
    grid_.PlaceMachine(1, 0);
    SetSpec(2, 'A', 0, {"FS_any_any"});
    // One occupied cell adds 1 per step, so the total reaches 2 at the second answer. Without the
    // Reset the next run would give "TT".
    EXPECT_EQ(Run(2), "FT");
    judging_.Reset();
    EXPECT_EQ(judging_.GetTotal(), 0);
    EXPECT_EQ(Run(2), "FT");
}

TEST_F(SJudgingTest, TwoCriteriaInTurn) {
    // The first machine takes no transition at step 1 and FTRANS_first_1 at step 2.
    FSMRuleList(1) = {Rule(100, 101, -1, 1000), Rule(101, 102, -1, 1001)};
    grid_.PlaceMachine(1, 0);
    // Slot 3 stands for any first state and slot 7 for one exact first transition; the judging
    // takes them in this order.
    SetSpec(1, 'T', 0, {"FS_any_any", "", "FTRANS_first_1"});
    std::array<int32_t, 13> both{};
    both[3] = 1;
    both[7] = 1;
    EXPECT_EQ(judging_.GetSpec().flags, both);

    // Step 0: the occupied cell reaches the target, and the judging turns to the transition.
    EXPECT_FALSE(judging_.Judge(grid_, 0));
    EXPECT_EQ(judging_.GetPhase(), 2);
    EXPECT_EQ(judging_.GetCriterionIndex(), 7);
    EXPECT_EQ(judging_.GetTotal(), 0);
    std::array<int32_t, 13> second{};
    second[7] = 1;
    EXPECT_EQ(judging_.GetSpec().flags, second);
    grid_.Step();
    // The rule that just fired carries 1000, which means no transition, so the second criterion
    // finds nothing yet.
    EXPECT_FALSE(judging_.Judge(grid_, 1)) << "occupied cells no longer count";
    grid_.Step();
    EXPECT_TRUE(judging_.Judge(grid_, 2));
    grid_.Step();
    // No rule starts from state 102, so this step fires nothing, and the answer still stays yes.
    EXPECT_TRUE(judging_.Judge(grid_, 3));

    // Reset also brings back the criterion that was dropped on the way.
    judging_.Reset();
    EXPECT_EQ(judging_.GetPhase(), 0);
    EXPECT_EQ(judging_.GetCriterionIndex(), 0);
    EXPECT_EQ(judging_.GetSpec().flags, both);
}

TEST_F(SJudgingTest, SelectNextCriterionPastTheLastKeepsEveryCriterion) {
    SetSpec(1, 'T', 0, {"FS_any_any", "", "FTRANS_first_1"});
    judging_.SelectNextCriterion();
    EXPECT_EQ(judging_.GetCriterionIndex(), 3);
    judging_.Reset();
    // Selecting leaves just the found criterion on, so further calls find slot 3 again and never
    // reach slot 7.
    for (int32_t i = 0; i < 8; ++i) {
        judging_.SelectNextCriterion();
    }
    EXPECT_EQ(judging_.GetCriterionIndex(), 3) << "Select stays on the found criterion";
    SetSpec(1, 'T', 0, {});
    judging_.SelectNextCriterion();
    // With no criterion on, the search ends at 13, one past the last slot.
    EXPECT_EQ(judging_.GetCriterionIndex(), 13);
    judging_.ClearCriteria();
    EXPECT_EQ(judging_.GetSpec().flags, (std::array<int32_t, 13>{}));
}

TEST_F(SJudgingTest, LayoutIsJudgedAtStepZero) {
    // The first machine walks away after step 0: only the layout at step 0 matters.
    FSMRuleList(1) = {Rule(100, 101, kDown, 1001)};
    for (const bool oneCellDiffers : {false, true}) {
        grid_.ClearAll();
        grid_.PlaceMachine(1, 3);
        grid_.PlaceMachine(2, 40);
        expected_.assign(49, -1);
        expected_[3] = 1;
        expected_[40] = 2;
        if (oneCellDiffers) {
            // Machine 2 is now also expected in cell 41, which is empty, and one wrong cell is
            // enough for a no.
            expected_[41] = 2;
        }
        // The comparison is made at step 0 and reported at step 2. By then machine 1 has moved
        // from cell 3 to 10, so a comparison at step 2 would fail.
        SetSpec(0, 'U', 2, {});
        EXPECT_EQ(Run(4), oneCellDiffers ? "FFFF" : "FFTF") << oneCellDiffers;
    }
}

TEST_F(SJudgingTest, WrongSizedListsAreRefusedAndTheSpecStays) {
    EXPECT_FALSE(judging_.Judge(grid_, 0)) << "before any Set";
    grid_.PlaceMachine(1, 0);
    SetSpec(1, 'S', 0, {"FS_any_any"});
    const std::vector<int32_t> expected = expected_;
    const std::vector<char> mask = mask_;
    // One entry too few here and one too many below: both lists need exactly one entry per cell.
    mask_.resize(48);
    EXPECT_THROW(SetSpec(9, 'A', 0, {}), CException);
    mask_ = mask;
    expected_.resize(50, -1);
    EXPECT_THROW(SetSpec(9, 'A', 0, {}), CException);
    // The refused calls carried kind 'A' and target 9. Finding the old values shows that the sizes
    // are checked before anything is stored.
    EXPECT_EQ(judging_.GetTemplate().kindLetter, 'S');
    EXPECT_EQ(judging_.GetSpec().target, 1);
    EXPECT_EQ(judging_.GetSpec().cellMask, mask);
    EXPECT_TRUE(judging_.Judge(grid_, 0));
}

} // namespace
