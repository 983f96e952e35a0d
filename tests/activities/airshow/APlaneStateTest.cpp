/*
 * Runs planes through their state machine with events, engine ticks and motion codes, and checks
 * the flight clearance that lets one plane move at a time. An event orders something and charges
 * its fuel, a tick starts the ordered motion if the clearance can be had, and a motion code tells
 * that a motion has got somewhere, which may free the clearance for the next plane. The fake owner
 * records every report, so the tests compare both the end state and the reports in order. The
 * table covers one plane at a time; the tests after it cover set-up, trial copies, two planes in
 * competition and the clearance alone.
 */
#include "activities/airshow/engine/APlaneState.h"

#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/engine/FlightClearance.h"
#include "activities/airshow/engine/Level.h"
#include "tests/activities/airshow/AirGameTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using airtest::Call;
using airtest::FakeOwner;
using airtest::Start;

namespace {

// One input to plane 0: an event, an engine tick (the go passes) or a motion code.
struct Input {
    // The kind decides how value is read: an event number, a motion code, or nothing for a tick.
    // Only events use arg.
    enum Kind { kEvent, kTick, kCode } kind;
    int32_t value = 0;
    uint16_t arg = 0;
};
Input Ev(int32_t event, uint16_t arg = 0) {
    return {Input::kEvent, event, arg};
}
Input Tick() {
    return {Input::kTick};
}
Input Code(int32_t code) {
    return {Input::kCode, code};
}

// The table fills this by position, so fields must stay in this order: the start, the inputs, then
// what is expected. A target of -1 means that no level is being headed for.
struct Road {
    std::string name;
    int32_t level;
    int32_t fuel;
    bool usesFuel;
    std::vector<Input> inputs;
    int32_t state;
    int32_t endLevel;
    int32_t endFuel;
    int32_t target;
    // Plane 0's reports, state changes left out.
    std::vector<int32_t> events;
};

// GoogleTest finds this by argument lookup, which needs it in the same namespace as Road. Failures
// then show the road's name instead of its raw bytes.
void PrintTo(const Road &road, std::ostream *out) {
    *out << road.name;
}

class APlaneStateRoads : public testing::TestWithParam<Road> {};

TEST_P(APlaneStateRoads, EndWhereTheMachineSays) {
    const Road &road = GetParam();
    FakeOwner owner;
    AirGame game(&owner);
    Start start;
    start.levels[0] = road.level;
    start.fuel[0] = road.fuel;
    start.usesFuel = road.usesFuel;
    airtest::StartAt(game, owner, start);
    APlaneState &plane = *game.GetPlane(0);

    // Events go straight to the plane, but ticks and codes go through the game, so that the
    // clearance takes part as well.
    for (const Input &input : road.inputs) {
        switch (input.kind) {
        case Input::kEvent:
            plane.HandleEvent(input.value, input.arg);
            break;
        case Input::kTick:
            game.Fire();
            break;
        case Input::kCode:
            game.MotionDone(input.value, 0);
            break;
        }
    }

    EXPECT_EQ(plane.GetState(), road.state);
    EXPECT_EQ(plane.GetLevel(), road.endLevel);
    EXPECT_EQ(plane.GetFuel(), road.endFuel);
    EXPECT_EQ(plane.GetTarget(), road.target);
    EXPECT_EQ(owner.EventsOf(0), road.events);
    // The plane is listed on its own level and nowhere else.
    for (int32_t level = 0; level < AirGame::kLevelCount; ++level) {
        EXPECT_EQ(game.GetLevel(level)->Contains(&plane), level == plane.GetLevel()) << level;
    }
}

// In the Trick row the order takes 3 units, 10 to 7, and reports 8 and then 6; 9 follows once the
// trick is over. UnlimitedFuel stops right after code 7 with 9 already reported but in state 5,
// which shows why Trick needs one more tick and code 1 to get back to 15. DryAfterATrick spends
// its last 2 units, so after 9 comes 7, the forced landing, and code 14 leaves it in state 1 on
// the ground.
INSTANTIATE_TEST_SUITE_P(
    , APlaneStateRoads,
    testing::Values(
        Road{"ClimbFromTheGround", 0, 10, true, {Ev(2, 1), Tick(), Code(1)}, 15, 1, 9, -1, {6, 2}},
        // The climb waits in the bottom-up pass and moves in the top-down one.
        Road{"LevelChangeInTheAir",
             1,
             10,
             true,
             {Ev(2, 3), Tick(), Code(16), Tick(), Code(13), Code(10), Tick(), Code(1)},
             15,
             3,
             9,
             -1,
             {6, 2}},
        Road{"Trick",
             2,
             10,
             true,
             {Ev(9, 3), Tick(), Code(16), Tick(), Code(7), Tick(), Code(1)},
             15,
             2,
             7,
             -1,
             {8, 6, 9}},
        Road{"Refuel", 0, 3, true, {Ev(4), Tick()}, 1, 0, 10, -1, {6}},
        Road{"DescentToTheGround",
             2,
             5,
             true,
             {Ev(2, 0), Tick(), Code(16), Tick(), Code(13), Code(14)},
             1,
             0,
             5,
             -1,
             {2}},
        // Event 2 never checks the fuel and a charge stops at 0.
        Road{"OneUnitOrderedToLevelThree", 0, 1, true, {Ev(2, 3)}, 2, 0, 0, 3, {6}},
        Road{"UnaffordableTrick", 1, 2, true, {Ev(9, 8)}, 15, 1, 2, -1, {}},
        Road{"RefuelInTheAir", 2, 5, true, {Ev(4)}, 15, 2, 5, -1, {}},
        Road{"LevelPastTheTopIsNone", 1, 5, true, {Ev(2, 4)}, 15, 1, 5, -1, {}},
        Road{"EventsWithoutEffect",
             1,
             5,
             true,
             {Ev(3), Ev(5), Ev(6), Ev(7), Ev(8), Code(2)},
             15,
             1,
             5,
             -1,
             {}},
        // The forced landing takes the plane to the ground's list at once.
        Road{"DryAfterATrick",
             1,
             2,
             true,
             {Ev(9, 0), Tick(), Code(16), Tick(), Code(7), Tick(), Code(14)},
             1,
             0,
             0,
             -1,
             {8, 6, 9, 7}},
        Road{"ResetToTheGround", 3, 6, true, {Ev(10)}, 1, 0, 0, -1, {10, 6}},
        // Unlimited fuel: nothing is charged, a dry plane stays aloft and never lands forced.
        Road{"UnlimitedFuel",
             2,
             0,
             false,
             {Ev(9, 8), Tick(), Code(16), Tick(), Code(7)},
             5,
             2,
             10,
             -1,
             {8, 9}}),
    [](const testing::TestParamInfo<Road> &param) { return param.param.name; });

TEST(APlaneStateTest, UnlimitedFuelShowsAFullTankAndKeepsADryPlaneAloft) {
    FakeOwner owner;
    AirGame game(&owner);
    airtest::StartAt(game, owner, Start{});
    APlaneState &plane = *game.GetPlane(1);
    plane.Setup({2, 0});
    // Fuel counts in this set-up: the dry plane is grounded and listed on the ground.
    EXPECT_EQ(plane.GetLevel(), 0);
    EXPECT_TRUE(game.GetLevel(0)->Contains(&plane));
    // The fuel report comes first, then the forced landing, then the reset to the ground.
    EXPECT_EQ(owner.EventsOf(1), (std::vector<int32_t>{6, 7, 10}));

    Start unlimited;
    unlimited.usesFuel = false;
    airtest::StartAt(game, owner, unlimited);
    // The same set-up, level 2 with no fuel, now keeps its level, because a game without fuel use
    // shows 10 units and lets even trick 8 be flown.
    plane.Setup({2, 0});
    EXPECT_EQ(plane.GetLevel(), 2);
    EXPECT_EQ(plane.GetState(), APlaneState::kInAir);
    EXPECT_EQ(plane.FuelForDisplay(), 10);
    EXPECT_TRUE(plane.CanFlyTrick(8));
}

TEST(APlaneStateTest, SetFuelCapsAtTenAndTrialCopiesReportNothing) {
    FakeOwner owner;
    AirGame game(&owner);
    APlaneState &plane = *game.GetPlane(4);
    // 12 is cut to 10 before the report goes out, so the owner is told event 6 for plane 4 with 10
    // and never sees the larger number.
    plane.SetFuel(12);
    EXPECT_EQ(plane.GetFuel(), 10);
    EXPECT_EQ(owner.calls, (std::vector<Call>{{"plane", 6, 4, 10, 0}}));

    owner.calls.clear();
    // A trial copy has the same plane number and game but keeps its own fuel and state. The climb
    // to level 2 costs it one unit, 3 to 2, and the owner hears nothing of it.
    APlaneState trial(&game, 4, true);
    trial.SetFuel(3);
    trial.HandleEvent(APlaneState::kChangeAltitude, 2);
    EXPECT_EQ(trial.GetFuel(), 2);
    EXPECT_EQ(trial.GetState(), APlaneState::kClimbOrdered);
    EXPECT_TRUE(owner.calls.empty());
}

TEST(APlaneStateTest, SecondWaitingPlaneAsksAgainUntilAMotionFreesTheClearance) {
    FakeOwner owner;
    AirGame game(&owner);
    airtest::StartAt(game, owner, Start{});
    APlaneState &first = *game.GetPlane(0);
    APlaneState &second = *game.GetPlane(1);
    first.HandleEvent(APlaneState::kChangeAltitude, 1);
    second.HandleEvent(APlaneState::kChangeAltitude, 2);

    // Both planes ask in this tick. Plane 0 gets the clearance and takes off; plane 1 is refused,
    // keeps its order and asks again on each later tick.
    game.Fire();
    EXPECT_EQ(first.GetState(), APlaneState::kTakeOff);
    EXPECT_EQ(second.GetState(), APlaneState::kClimbOrdered);
    EXPECT_EQ(game.GetClearance().GetHolder(), 0);
    game.Fire();
    EXPECT_EQ(second.GetState(), APlaneState::kClimbOrdered);

    owner.calls.clear();
    game.MotionDone(1, 0);
    // 6 stands where a holder's number would be, one past the last plane, and means that nobody
    // holds the clearance. This report has to come before the other plane reports of the same
    // motion.
    EXPECT_EQ(owner.Named("plane").front(), (Call{"plane", 5, 8, 6, 0}));
    game.Fire();
    EXPECT_EQ(second.GetState(), APlaneState::kTakeOff);
    // The level already changes at take-off, before any code has told that the climb is over.
    EXPECT_EQ(second.GetLevel(), 2);
    EXPECT_EQ(game.GetClearance().GetHolder(), 1);
}

TEST(APlaneStateTest, SettleAppliesWhatWasOrderedAndMovesTheLists) {
    FakeOwner owner;
    AirGame game(&owner);
    airtest::StartAt(game, owner, Start{});
    APlaneState &plane = *game.GetPlane(2);
    plane.HandleEvent(APlaneState::kChangeAltitude, 3);
    // Not a plain read: taking the snapshot finishes the pending climb, so the plane is in the air
    // and moved from the ground's list to that of level 3 without a tick or a code.
    const PlaneSetup snapshot = plane.Snapshot();
    EXPECT_EQ(snapshot.level, 3);
    EXPECT_EQ(snapshot.fuel, 8);
    EXPECT_EQ(plane.GetState(), APlaneState::kInAir);
    EXPECT_TRUE(game.GetLevel(3)->Contains(&plane));
    EXPECT_FALSE(game.GetLevel(0)->Contains(&plane));

    // A trick that is ordered but not begun is dropped by Settle, and the plane stays in the air.
    plane.HandleEvent(APlaneState::kTrick, 0);
    plane.Settle();
    EXPECT_EQ(plane.GetState(), APlaneState::kInAir);
    EXPECT_EQ(plane.GetTrick(), APlaneState::kNone);
}

// One request: who holds the clearance before it, what is asked by which plane, and the answer,
// holder and report that must follow. Kind 8 gives the clearance back; the other kinds used here
// ask for it.
struct ClearanceCase {
    int32_t holder;
    int32_t kind;
    int32_t plane;
    bool result;
    int32_t holderAfter;
    bool reported;
};

TEST(FlightClearanceTest, RequestsAskOrGiveBack) {
    const ClearanceCase cases[] = {
        {FlightClearance::kFree, 0, 3, true, 3, true},
        {FlightClearance::kFree, 7, 5, true, 5, true},
        {2, 4, 3, false, 2, false},
        {2, 8, 2, true, FlightClearance::kFree, false},
        // Another plane's give-back changes nothing.
        {2, 8, 3, false, 2, false},
        {FlightClearance::kFree, 8, 3, true, FlightClearance::kFree, false},
    };
    for (const ClearanceCase &c : cases) {
        FakeOwner owner;
        AirGame game(&owner);
        FlightClearance clearance(&game);
        if (c.holder != FlightClearance::kFree) {
            // The holder is put in place by a real request, which itself reports to the owner; the
            // calls are therefore cleared before the request under test.
            clearance.Request(0, c.holder);
        }
        owner.calls.clear();
        EXPECT_EQ(clearance.Request(c.kind, c.plane), c.result) << c.kind << " " << c.plane;
        EXPECT_EQ(clearance.GetHolder(), c.holderAfter);
        EXPECT_EQ(owner.calls.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(owner.calls[0], (Call{"plane", 5, 8, c.plane, 0}));
        }
    }
}

TEST(FlightClearanceTest, MotionCodesFreeItWithOrWithoutAReport) {
    for (int32_t code = 0; code <= 17; ++code) {
        FakeOwner owner;
        AirGame game(&owner);
        FlightClearance clearance(&game);
        clearance.Request(0, 4);
        owner.calls.clear();
        clearance.MotionDone(code);
        const bool reported =
            code == 1 || code == 3 || code == 7 || code == 10 || code == 14 || code == 16;
        // Codes 5 and 13 free the clearance silently, while the six above also report holder 6.
        // For instance, code 10 frees it with one call, 5 frees it with none, and after 2 plane 4
        // still holds it.
        const bool frees = reported || code == 5 || code == 13;
        EXPECT_EQ(clearance.IsFree(), frees) << code;
        const std::vector<Call> expected =
            reported ? std::vector<Call>{{"plane", 5, 8, 6, 0}} : std::vector<Call>{};
        EXPECT_EQ(owner.calls, expected) << code;
    }
}

} // namespace
