#include "activities/stadium/model/StadiumModel.h"

#include "activities/stadium/machines/StadiumAutomata.h"
#include "tests/activities/stadium/StadiumTestSupport.h"

#include <gtest/gtest.h>

namespace {

using stadtest::kDown;
using stadtest::Rule;

class StadiumModelTest : public stadtest::RulesFixture {
protected:
    void SetUp() override {
        stadtest::RulesFixture::SetUp();
        model_.MakeGrids();
        FSMRuleList(1) = {Rule(100, 101, kDown, 1001, 90)};
    }

    // The machine of a cell of the shown grid; -1 when it is empty.
    int32_t Machine(int32_t cell) const {
        const FSM *machine = model_.GetCurrent()->CellMachine(cell);
        return machine != nullptr ? machine->GetMachine() : -1;
    }

    StadiumModel model_;
};

// The step count travels with a kept run and comes back with it; a run never kept starts empty.
TEST_F(StadiumModelTest, AKeptRunTakesItsStepCountAlong) {
    model_.PlaceMachine(1, 3);
    model_.SetStepCount(4);
    model_.KeepRun(model_.KindRun(1));
    model_.TakeRun(model_.KindRun(2));
    EXPECT_EQ(model_.GetStepCount(), 0);
    EXPECT_EQ(model_.GetPlacedCount(), 0);
    EXPECT_EQ(Machine(3), -1);
    model_.TakeRun(model_.KindRun(1));
    EXPECT_EQ(model_.GetStepCount(), 4);
    EXPECT_EQ(model_.GetPlacedCount(), 1);
    EXPECT_EQ(Machine(3), 1);
}

// Each way back to a run's start leaves no step and no history; only clearing forgets the
// machines placed, and only an edit makes the shown grid the new start.
TEST_F(StadiumModelTest, TheWaysBackToTheStartCountNoStep) {
    struct Case {
        const char *name;
        void (*start)(StadiumModel &);
        int32_t placed;
        int32_t machineAt0;
    };
    const Case cases[] = {
        {"clear", [](StadiumModel &m) { m.ClearRun(); }, 0, 1},
        {"rewind", [](StadiumModel &m) { m.RewindToStart(); }, 2, -1},
        {"restart", [](StadiumModel &m) { m.RestartFromCurrent(); }, 2, 1},
        {"read", [](StadiumModel &m) { m.StartFromCurrent(7); }, 7, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model_.GetCurrent()->ClearAll();
        model_.MarkStart();
        model_.ClearRun();
        model_.PlaceMachine(1, 0);
        model_.PlaceMachine(1, 10);
        model_.SaveHistory();
        model_.CountStep();
        c.start(model_);
        EXPECT_EQ(model_.GetStepCount(), 0);
        EXPECT_EQ(model_.GetHistoryCount(), 0);
        EXPECT_EQ(model_.GetPlacedCount(), c.placed);
        EXPECT_EQ(Machine(0), c.machineAt0);
    }
}

TEST_F(StadiumModelTest, EditsKeepThePlacedCountAndStepBackCountsOneStepFewer) {
    model_.PlaceMachine(1, 0);
    model_.PlaceMachine(1, 1);
    model_.MoveMachine(1, 1, 2);
    EXPECT_EQ(model_.GetPlacedCount(), 2);
    EXPECT_EQ(Machine(1), -1);
    EXPECT_EQ(Machine(2), 1);
    model_.RemoveMachine(0);
    EXPECT_EQ(model_.GetPlacedCount(), 1);
    model_.SaveHistory();
    model_.CountStep();
    model_.RemoveMachine(2);
    model_.StepBack();
    EXPECT_EQ(model_.GetStepCount(), 0);
    EXPECT_EQ(model_.GetHistoryCount(), 0);
    EXPECT_EQ(Machine(2), 1);
}

} // namespace
