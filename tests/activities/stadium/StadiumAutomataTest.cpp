/*
 * Checks what one step does to a grid of machines: which rules fire, where moves and spawns end
 * up, and what lands in the lists of actions, blocked actions and collisions. A test writes the
 * rule lists, places machines, steps, and compares cells and lists. The rules live outside the
 * grid and are consulted during the step, so they must be in place before it runs. The later tests
 * cover a step that throws, rewinding, cell addressing and copying.
 */
#include "activities/stadium/machines/StadiumAutomata.h"

#include "framework/core/XException.h"
#include "tests/activities/stadium/StadiumTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using stadtest::kDown;
using stadtest::kLeft;
using stadtest::kRight;
using stadtest::kUp;
using stadtest::kUpLeft;
using stadtest::Rule;
using stadtest::Spawn;

// Column and row follow from the cell in a grid 7 wide, so 48 is (6, 6). In the expected lists -1
// means a field does not apply. Target kind 0 is an empty cell, 1 lies off the grid, 2 is occupied
// or contested, and -1 goes with actions that have no neighbour as target.
CellAction Entry(int32_t cell, int32_t state, int32_t action, int32_t machine, int32_t spawnState,
                 int32_t transition, int32_t targetKind) {
    return CellAction{cell % 7, cell / 7,   cell,       state,     action,
                      machine,  spawnState, transition, targetKind};
}

class StadiumAutomataTest : public stadtest::RulesFixture {
protected:
    // The machine, state and transition of a cell; {-1, -1, -1} when it is empty.
    std::vector<int32_t> Cell(int32_t cell) const {
        const FSM *machine = grid_.CellMachine(cell);
        if (machine == nullptr) {
            return {-1, -1, -1};
        }
        return {machine->GetMachine(), machine->GetState(), machine->GetTransition()};
    }

    StadiumAutomata grid_{7};
};

TEST_F(StadiumAutomataTest, MovesAndSpawnsIntoEmptyCellsAreCarriedOut) {
    // The last number of a rule is the state given to a spawned machine.
    FSMRuleList(1) = {Rule(100, 101, kDown, 1001, 90)};
    FSMRuleList(2) = {Rule(150, 151, Spawn(9, kUpLeft), 1031, 505)};
    grid_.PlaceMachine(1, 0);
    grid_.PlaceMachine(2, 48);
    grid_.Step();
    // A move lists the mover's new state; a spawn lists the new machine and its state instead.
    // Down from 0 is 7, and up left from 48 is 40.
    EXPECT_EQ(grid_.GetActions(), (std::vector<CellAction>{Entry(0, 101, kDown, -1, -1, -1, 0),
                                                           Entry(48, -1, kUpLeft, 9, 505, -1, 0)}));
    EXPECT_TRUE(grid_.GetBlocked().empty());
    EXPECT_TRUE(grid_.GetCollisions().empty());
    EXPECT_EQ(Cell(0), (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(Cell(7), (std::vector<int32_t>{1, 101, 1001}));
    EXPECT_EQ(grid_.CellMachine(7)->GetAction(), kDown) << "the mover keeps its step's fields";
    // A spawned machine starts with transition 1000, meaning none, and its parent stays where it
    // was.
    EXPECT_EQ(Cell(40), (std::vector<int32_t>{9, 505, 1000}));
    EXPECT_EQ(Cell(48), (std::vector<int32_t>{2, 151, 1031}));
}

TEST_F(StadiumAutomataTest, MachinesSeeTheGridAsTheStepBegan) {
    FSMRuleList(2) = {Rule(150, 151, -1, 1031)};
    // Fires only while its left neighbour is machine 2 in its initial state.
    FSMRuleList(1) = {Rule(100, 101, -1, 1001, 90, {{kLeft, {2, 150}}})};
    // The neighbour sits at the lower index. If changes were written cell by cell, machine 2 would
    // already be in state 151 when cell 1 is looked at, and the second rule would not fire.
    grid_.PlaceMachine(2, 0);
    grid_.PlaceMachine(1, 1);
    grid_.Step();
    EXPECT_EQ(Cell(0), (std::vector<int32_t>{2, 151, 1031}));
    EXPECT_EQ(Cell(1), (std::vector<int32_t>{1, 101, 1001}));
    EXPECT_TRUE(grid_.GetActions().empty()) << "action none is not listed";
}

TEST_F(StadiumAutomataTest, MovesOffTheGridOrIntoOccupiedCellsAreBlocked) {
    FSMRuleList(1) = {Rule(100, 101, kUp, 1001)};
    FSMRuleList(2) = {Rule(150, 151, kRight, 1031)};
    grid_.PlaceMachine(1, 3);  // top row, moving up
    grid_.PlaceMachine(2, 9);  // moves out of the cell the next one aims at
    grid_.PlaceMachine(1, 15); // below cell 8
    grid_.PlaceMachine(2, 8);
    grid_.Step();
    // The entries come in cell order, not in the order of placing. Cell 9 is being left in this
    // same step but still counts as occupied for the machine at 8, which in turn blocks the one at
    // 15.
    EXPECT_EQ(grid_.GetBlocked(), (std::vector<CellAction>{Entry(3, 101, kUp, -1, -1, -1, 1),
                                                           Entry(8, 151, kRight, -1, -1, -1, 2),
                                                           Entry(15, 101, kUp, -1, -1, -1, 2)}));
    EXPECT_EQ(grid_.GetActions(), (std::vector<CellAction>{Entry(9, 151, kRight, -1, -1, -1, 0)}));
    EXPECT_EQ(Cell(3), (std::vector<int32_t>{1, 101, 1001})) << "stays, in its new state";
    EXPECT_EQ(Cell(8), (std::vector<int32_t>{2, 151, 1031}));
    EXPECT_EQ(Cell(9), (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(Cell(10), (std::vector<int32_t>{2, 151, 1031}));
    EXPECT_EQ(Cell(15), (std::vector<int32_t>{1, 101, 1001}));
}

TEST_F(StadiumAutomataTest, ContestedCellsCollide) {
    struct Case {
        const char *what;
        int32_t leftAction;  // machine 1 at cell 16, aiming right at 17
        int32_t rightAction; // machine 2 at cell 18, aiming left at 17
        std::vector<int32_t> cell17;
    };
    // Two moves leave the cell empty. A spawn wins over a move from either side, and of two spawns
    // the one from the lower cell, 16, wins.
    const Case cases[] = {
        {"two moves", kRight, kLeft, {-1, -1, -1}},
        {"a spawn and a move", Spawn(5, kRight), kLeft, {5, 333, 1000}},
        {"a move and a spawn", kRight, Spawn(4, kLeft), {4, 222, 1000}},
        {"two spawns", Spawn(5, kRight), Spawn(4, kLeft), {5, 333, 1000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        stadtest::StepContest(grid_, c.leftAction, c.rightAction);
        // Even a spawn that gets the cell is listed as a collision and not as an action.
        EXPECT_TRUE(grid_.GetActions().empty());
        ASSERT_EQ(grid_.GetCollisions().size(), 2u);
        EXPECT_EQ(grid_.GetCollisions()[0].cell, 16);
        EXPECT_EQ(grid_.GetCollisions()[0].targetKind, 2);
        EXPECT_EQ(grid_.GetCollisions()[1].cell, 18);
        EXPECT_EQ(grid_.GetCollisions()[1].targetKind, 2);
        EXPECT_EQ(Cell(16), (std::vector<int32_t>{1, 101, 1001})) << "movers stay";
        EXPECT_EQ(Cell(18), (std::vector<int32_t>{2, 151, 1031}));
        EXPECT_EQ(Cell(17), c.cell17);
    }
}

TEST_F(StadiumAutomataTest, VanishAndBecome) {
    // Action 8 removes the machine. Action 170 turns it into another one, whose number is the
    // action less 152: 170 - 152 = 18.
    FSMRuleList(1) = {Rule(100, 105, 8, 1005)};
    FSMRuleList(2) = {Rule(150, 152, 170, 1032, 960)};
    grid_.PlaceMachine(1, 24);
    grid_.PlaceMachine(2, 25);
    grid_.Step();
    // The vanishing machine's transition is kept in the list because no cell is left to hold it.
    // The changed machine keeps 1032 in its cell, so its entry says -1.
    EXPECT_EQ(grid_.GetActions(), (std::vector<CellAction>{Entry(24, -1, 8, -1, -1, 1005, -1),
                                                           Entry(25, -1, 170, 18, 960, -1, -1)}));
    EXPECT_EQ(Cell(24), (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(Cell(25), (std::vector<int32_t>{18, 960, 1032}));
    // The rule's 960 became the state of the new machine and is not carried on as its spawn state.
    EXPECT_EQ(grid_.CellMachine(25)->GetSpawnState(), 90);
}

TEST_F(StadiumAutomataTest, StepThatThrowsChangesNothing) {
    FSMRuleList(1) = {Rule(100, 101, kDown, 1001)};
    FSMRuleList(3) = {Rule(200, 201, 8, 1061)};
    grid_.PlaceMachine(1, 0);
    grid_.PlaceMachine(3, 20);
    grid_.Step(); // leaves lists for the failing step to keep
    ASSERT_EQ(grid_.GetActions().size(), 2u);
    // Machine 3 is put back so that each failing step has a valid vanish waiting at a lower cell
    // than the bad rule. Removing it before the throw would show up as a difference.
    grid_.PlaceMachine(3, 20);

    struct Case {
        const char *what;
        FSMRule rule; // machine 2's rule; machine 2 sits at cell 48
        int32_t neighbour;
    };
    // The first three actions are no valid codes: 152, for example, would mean becoming machine 0.
    // The last rule has a valid action, but its condition names machine 0 and throws once cell 41,
    // above 48, is occupied.
    const Case cases[] = {
        {"action 81", Rule(150, 151, 81, 1031), -1},
        {"action 152", Rule(150, 151, 152, 1031), -1},
        {"action -2", Rule(150, 151, -2, 1031), -1},
        {"code 0 meeting an occupied neighbour", Rule(150, 151, 8, 1031, 90, {{kUp, {0, 0}}}), 41},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FSMRuleList(2) = {c.rule};
        grid_.PlaceMachine(2, 48);
        if (c.neighbour >= 0) {
            grid_.PlaceMachine(3, c.neighbour);
        }
        const StadiumAutomata before = grid_;
        EXPECT_THROW(grid_.Step(), CException);
        // The comparison covers the lists as well, which still hold the two actions of the first
        // step.
        EXPECT_TRUE(grid_ == before);
        if (c.neighbour >= 0) {
            // The neighbour goes again so that the check after the loop finds cell 41 empty.
            grid_.ClearCell(c.neighbour);
        }
    }
    // Code 0 against an empty neighbour only fails to match.
    FSMRuleList(2) = {Rule(150, 151, 8, 1031, 90, {{kUp, {0, 0}}})};
    EXPECT_NO_THROW(grid_.Step());
    EXPECT_EQ(Cell(48), (std::vector<int32_t>{2, 150, 1000}));
}

TEST_F(StadiumAutomataTest, RewindRestartsOrClears) {
    // Three cells hold the same machine in different states. Rewinding clears those set to 357 and
    // 356 and sends the one set to 355 back to its initial state 350.
    grid_.SetCell(6, 357, 4, 1160);
    grid_.SetCell(6, 356, 5, 1160);
    grid_.SetCell(6, 355, 6, 1163);
    grid_.PlaceMachine(1, 7);
    FSMRuleList(1) = {Rule(100, 101, -1, 1001, 444)};
    grid_.Step();
    grid_.Rewind();
    EXPECT_EQ(Cell(4), (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(Cell(5), (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(Cell(6), (std::vector<int32_t>{6, 350, 1000}));
    EXPECT_EQ(Cell(7), (std::vector<int32_t>{1, 100, 1000}));
    // State and transition start over, but the spawn state taken from the fired rule survives the
    // rewind.
    EXPECT_EQ(grid_.CellMachine(7)->GetSpawnState(), 444);
}

TEST_F(StadiumAutomataTest, CellAddressing) {
    grid_.PlaceMachine(4, 0);
    EXPECT_EQ(grid_.GetCellCount(), 49);
    // Reading with an index out of range gives cell 0 and does not throw, unlike the changing
    // calls below.
    for (const int32_t index : {49, -1, 1000}) {
        EXPECT_EQ(grid_.CellMachine(index), grid_.CellMachine(0)) << index;
    }
    EXPECT_EQ(grid_.CellMachine(1), nullptr);
    EXPECT_EQ(grid_.CellIndex(6, 6), 48);
    // A coordinate out of range counts as 0 and does not wrap: row 7 gives 0 * 7 + 3 = 3, and
    // column -1 in row 2 gives 14, not 20.
    EXPECT_EQ(grid_.CellIndex(3, 7), 3);
    EXPECT_EQ(grid_.CellIndex(-1, 2), 14);
    EXPECT_EQ(grid_.TargetCell(Entry(3, -1, kUp, -1, -1, -1, 1)), -1);
    EXPECT_EQ(grid_.TargetCell(Entry(6, -1, kRight, -1, -1, -1, 1)), -1);
    // Action 7 points down right, so the target is 10 + 7 + 1 = 18. Becoming another machine
    // targets the cell itself.
    EXPECT_EQ(grid_.TargetCell(Entry(10, -1, 7, -1, -1, -1, 0)), 18);
    EXPECT_EQ(grid_.TargetCell(Entry(10, -1, 160, 8, 460, -1, -1)), 10);
    // Action none has no target to compute.
    EXPECT_THROW(grid_.TargetCell(Entry(10, -1, -1, -1, -1, -1, -1)), CException);

    for (const int32_t index : {49, -1}) {
        EXPECT_THROW(grid_.PlaceMachine(1, index), XRangeException);
        EXPECT_THROW(grid_.SetCell(1, 100, index, 1000), XRangeException);
        EXPECT_THROW(grid_.ClearCell(index), XRangeException);
        EXPECT_THROW(grid_.MoveCell(0, index), XRangeException);
    }
    EXPECT_THROW(grid_.PlaceMachine(0, 5), CException);
    // The number 0 is refused before the cell is touched.
    EXPECT_EQ(grid_.CellMachine(5), nullptr);
    EXPECT_THROW(StadiumAutomata(0), CException);
}

TEST_F(StadiumAutomataTest, CopiesAreIndependentAndCellOperationsKeepTheLists) {
    FSMRuleList(1) = {Rule(100, 101, kRight, 1001)};
    grid_.PlaceMachine(1, 0);
    grid_.Step();
    // The copy starts at another size, so CopyFrom has to take over the dimensions along with
    // cells and lists.
    StadiumAutomata copy(3);
    copy.CopyFrom(grid_);
    EXPECT_TRUE(copy == grid_);
    // Copying onto itself must not empty the grid first.
    copy.CopyFrom(copy);
    EXPECT_TRUE(copy == grid_);

    // Moving, clearing and rewinding change the cells, but the lists still describe the last step.
    // The copy keeps its machine in cell 1, so the two share no cells.
    grid_.MoveCell(1, 30);
    grid_.ClearAll();
    grid_.Rewind();
    EXPECT_EQ(grid_.GetActions(), copy.GetActions());
    EXPECT_EQ(copy.CellMachine(1)->GetState(), 101);
    EXPECT_EQ(grid_.CellMachine(30), nullptr);
}

} // namespace
