/*
 * Exercises a single machine: how a condition code is matched against a neighbour, what the
 * starting and clearing calls leave in its fields, and how a step picks a rule. The condition
 * tests call the static MatchCondition directly with a neighbourhood that is the same on all
 * sides. The step tests fill the shared rule list of machine 2 first, because Step looks its rules
 * up there by the machine's number and current state.
 */
#include "activities/stadium/machines/FSM.h"

#include "activities/stadium/machines/Neighborhood.h"
#include "tests/activities/stadium/StadiumTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using stadtest::AllAround;
using stadtest::Rule;

// One condition and the answer expected for four neighbours: an empty cell, a place off the grid
// and two occupied cells.
struct ConditionCase {
    int32_t code;
    int32_t state;
    bool empty;
    bool offGrid;
    bool machine3; // occupied by machine 3 in state 203
    bool machine1; // occupied by machine 1 in state 100
};

// A positive code names the machine wanted, with state 91 standing for any state. Codes from -9
// down exclude one machine, number -8 - code: -9 gives 1, -11 gives 3 and -26 gives 18.
TEST(FSMTest, ConditionCodesAgainstEveryKindOfNeighbour) {
    const ConditionCase cases[] = {
        {3, 91, false, false, true, false},   // machine 3 in any state
        {3, 203, false, false, true, false},  // machine 3 in its state
        {3, 202, false, false, false, false}, // machine 3 in another state
        {1, 100, false, false, false, true},  {-2, 0, false, false, true, true},
        {-3, 0, false, true, true, true}, // fails only on an empty cell
        {-4, 0, true, true, false, false},    {-5, 0, true, true, true, true},
        {-6, 0, true, false, false, false},   {-7, 0, false, true, false, false},
        {-8, 0, true, false, true, true},  // fails only off the grid
        {-9, 0, true, true, true, false},  // anything but machine 1
        {-11, 0, true, true, false, true}, // anything but machine 3
        {-26, 0, true, true, true, true},  // anything but machine 18
    };
    for (const ConditionCase &c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " state " + std::to_string(c.state));
        // The last argument is the direction, 0 to 7. It varies between the calls, but the answer
        // can't depend on it as the sides are alike.
        EXPECT_EQ(FSM::MatchCondition(c.code, c.state, AllAround(Neighborhood::kEmpty), 0),
                  c.empty);
        EXPECT_EQ(FSM::MatchCondition(c.code, c.state, AllAround(Neighborhood::kOffGrid), 5),
                  c.offGrid);
        EXPECT_EQ(
            FSM::MatchCondition(c.code, c.state, AllAround(Neighborhood::kOccupied, 3, 203), 7),
            c.machine3);
        EXPECT_EQ(
            FSM::MatchCondition(c.code, c.state, AllAround(Neighborhood::kOccupied, 1, 100), 2),
            c.machine1);
    }
}

TEST(FSMTest, NeighbourInTheAnyStateMatchesEveryConditionState) {
    // State 91 works as a wildcard on the neighbour's side too, so it meets 255. The machine
    // number still has to agree.
    EXPECT_TRUE(FSM::MatchCondition(4, 255, AllAround(Neighborhood::kOccupied, 4, 91), 1));
    EXPECT_FALSE(FSM::MatchCondition(4, 255, AllAround(Neighborhood::kOccupied, 5, 91), 1));
}

TEST(FSMTest, UntestableCodesThrowOnlyAgainstAnOccupiedNeighbour) {
    // These lie just outside the usable codes: -27 would exclude a machine 19, which doesn't
    // exist.
    for (const int32_t code : {0, -1, -27, 19}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(FSM::MatchCondition(code, 0, AllAround(Neighborhood::kEmpty), 0));
        EXPECT_FALSE(FSM::MatchCondition(code, 0, AllAround(Neighborhood::kOffGrid), 0));
        EXPECT_THROW(FSM::MatchCondition(code, 0, AllAround(Neighborhood::kOccupied, 2, 150), 0),
                     CException);
    }
    // Code -5 accepts any neighbour, so these throws come from the neighbour's unknown kind and
    // from direction 8, not from the match.
    EXPECT_THROW(FSM::MatchCondition(-5, 0, AllAround(7), 0), CException);
    EXPECT_THROW(FSM::MatchCondition(-5, 0, AllAround(Neighborhood::kEmpty), 8), CException);
}

TEST(FSMTest, NewClearStartSetAndRestartFields) {
    FSM machine;
    const auto fields = [&machine] {
        return std::vector<int32_t>{machine.GetMachine(),    machine.GetState(),
                                    machine.GetTransition(), machine.GetAction(),
                                    machine.GetSpawnState(), machine.IsEmpty() ? 1 : 0};
    };
    // A cleared machine has action -2, which keeps it apart from a started one whose action is -1,
    // none.
    EXPECT_EQ(fields(), (std::vector<int32_t>{-1, -1, -1, -2, -1, 1}));
    machine.Start(6);
    // Machine 6 starts in 100 + 5 * 50 = 350, with no transition (1000) and the unused state 90 as
    // its spawn state.
    EXPECT_EQ(fields(), (std::vector<int32_t>{6, 350, 1000, -1, 90, 0}));
    machine.Set(4, 252, 1093);
    // Set replaces machine, state and transition only. Action and spawn state stay as Start left
    // them.
    EXPECT_EQ(fields(), (std::vector<int32_t>{4, 252, 1093, -1, 90, 0}));
    EXPECT_THROW(machine.Start(19), CException);
    EXPECT_EQ(machine.GetMachine(), 4) << "a refused start changes nothing";
    machine.Clear();
    EXPECT_EQ(fields(), (std::vector<int32_t>{-1, -1, -1, -2, -1, 1}));
}

class FSMStepTest : public stadtest::RulesFixture {};

TEST_F(FSMStepTest, FirstFittingRuleFiresAndLaterOnesAreNotLookedAt) {
    // The third rule would throw (code 0 against an occupied neighbour) if it were tested.
    FSMRuleList(2) = {Rule(151, 152, 3, 1032), Rule(150, 151, -1, 1031, 160, {{0, {-6, 0}}}),
                      Rule(150, 153, 8, 1033, 161), Rule(150, 154, 3, 1034, 162, {{1, {0, 0}}})};
    FSM machine;
    machine.Start(2);
    const Neighborhood occupied = AllAround(Neighborhood::kOccupied, 2, 150);
    // The rule from 151 doesn't apply in state 150, and the next one wants an empty cell in
    // direction 0, so the rule to 153 fires and its action 8 is returned.
    EXPECT_EQ(machine.Step(occupied), 8);
    EXPECT_EQ(machine.GetState(), 153);
    EXPECT_EQ(machine.GetTransition(), 1033);
    EXPECT_EQ(machine.GetAction(), 8);
    EXPECT_EQ(machine.GetSpawnState(), 161);

    // No rule names state 153: the state and spawn state stay, the step reads as none.
    EXPECT_EQ(machine.Step(occupied), -1);
    EXPECT_EQ(machine.GetState(), 153);
    EXPECT_EQ(machine.GetTransition(), 1000);
    EXPECT_EQ(machine.GetAction(), -1);
    EXPECT_EQ(machine.GetSpawnState(), 161);

    machine.Restart();
    EXPECT_EQ(machine.GetState(), 150);
    EXPECT_EQ(machine.GetSpawnState(), 161) << "a restart keeps the spawn state";
    // Step also returns -1 when no rule fits, so only the state and the transition show that a
    // rule fired.
    EXPECT_EQ(machine.Step(AllAround(Neighborhood::kEmpty)), -1)
        << "the first rule for 150 fires, with action none";
    EXPECT_EQ(machine.GetState(), 151);
    EXPECT_EQ(machine.GetTransition(), 1031);
}

TEST_F(FSMStepTest, AnEmptyCellOrUnknownMachineCannotStep) {
    FSM machine;
    EXPECT_THROW(machine.Step(AllAround(Neighborhood::kEmpty)), CException);
    // Set takes number 19 without complaint, unlike Start. The refusal comes when Step needs the
    // rules.
    machine.Set(19, 100, 1000);
    EXPECT_THROW(machine.Step(AllAround(Neighborhood::kEmpty)), CException);
}

} // namespace
