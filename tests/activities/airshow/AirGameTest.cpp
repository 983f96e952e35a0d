/*
 * Runs the show engine against recording fakes of its owner, flight log, schedule and simulator.
 * Live commands are ordered plane by plane, checked, queued and flown by ticks, while a whole show
 * is placed in the queue and then played, applied at once, skipped or replayed by a change of
 * state. Fire stands for one tick and MotionDone for an animation reporting back, so a test
 * decides exactly when each step of a flight happens. What the engine told its owner is read back
 * from the list of recorded calls, which some tests clear midway.
 */
#include "activities/airshow/engine/AirGame.h"

#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/APlaneState.h"
#include "activities/airshow/engine/EngineMessage.h"
#include "activities/airshow/engine/Level.h"
#include "activities/airshow/files/ShowFile.h"
#include "activities/airshow/schedule/ATask.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XException.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/core/XTimerMgr.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "tests/activities/airshow/AirGameTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using airtest::Call;
using airtest::FakeOwner;
using airtest::RecordingGame;
using airtest::Start;

namespace {

constexpr uint32_t kAltitude = AGameCommand::CmdAltitude;
constexpr uint32_t kRefuel = AGameCommand::CmdRefuel;
constexpr uint32_t kTrick = AGameCommand::CmdTrick;

// A challenge task: plane 0 must fly to level 1.
const std::string kClimbTask =
    airtest::Row({"1", "Climb", "1", "0", "0", "0", "0", "0", "0", "1", "-1", "3", "0", "0", "0"});

class AirGameTest : public testing::Test {
protected:
    // Tasks named without the word table log a line; the tests read the log instead.
    void SetUp() override {
        // Lines are joined without a separator, so tests look for a piece of text in logged_ and
        // cannot count lines.
        platform::SetDebugLogSink([this](std::string_view text) { logged_ += text; });
    }
    // The sink writes into a member of the fixture, so it is removed before the members are
    // destroyed.
    void TearDown() override { platform::SetDebugLogSink(nullptr); }

    void StartAt(const Start &start) { airtest::StartAt(game_, owner_, start); }
    // Planes are gathered one at a time as pending, and AddCommand then takes them together. An
    // empty list leaves nothing pending, which is how the case without a plane is made.
    bool Order(const std::vector<int32_t> &planes, uint32_t kind, uint16_t arg) {
        for (int32_t plane : planes) {
            game_.AddPlaneToPending(plane);
        }
        return game_.AddCommand(kind, arg);
    }
    // Ticks until the show reports its end; false when it never does.
    bool FlyUntilEnded(int32_t limit = 60) {
        // The limit keeps a show that cannot end from hanging the test. All recorded calls are
        // searched, so an "ended" left from an earlier run would stop the loop at the first tick.
        for (int32_t i = 0; i < limit; ++i) {
            game_.Fire();
            if (!owner_.Named("ended").empty()) {
                return true;
            }
        }
        return false;
    }
    void QueueShow(const std::vector<AGameCommand> &commands) {
        // Entering this state empties the queue, so the commands given here replace whatever was
        // queued before instead of adding to it.
        game_.SetState(AirGame::kFillingQueue);
        for (const AGameCommand &command : commands) {
            game_.GetQueue().Append(command);
        }
    }
    // In these tests 1 is a flown command, 2 a refused one, 3 one cut short because a plane ran
    // dry, and 0 a blank that was not flown.
    std::vector<int32_t> Statuses() {
        std::vector<int32_t> statuses;
        for (const AGameCommand &command : game_.GetQueue().GetCommands()) {
            statuses.push_back(command.GetStatus());
        }
        return statuses;
    }

    // Members are built in the order they are declared: the fake clock is in place before the
    // engine with its timer, and the owner exists before the engine is given its address.
    testsupport::TestClock clock_{1000};
    FakeOwner owner_;
    RecordingGame game_{&owner_};
    airtest::FakeFlightLog log_;
    airtest::FakeSchedule schedule_;
    airtest::FakeSimulator simulator_;
    std::string logged_;
};

struct CheckCase {
    const char *name;
    // Indexed by plane. Level 0 is the ground, which can hold all six planes, while a level in the
    // air holds two.
    std::array<int32_t, 6> levels;
    std::array<int32_t, 6> fuel;
    std::vector<int32_t> planes;
    uint32_t kind;
    uint16_t arg;
    bool accepted;
    // The message spoken, if any: id, plane, value.
    std::optional<Call> said;
};

TEST_F(AirGameTest, LiveCommandsAreCheckedOnTrialCopies) {
    const std::array<int32_t, 6> full{10, 10, 10, 10, 10, 10};
    // In "level full" planes 1 and 2 fill level 2, so plane 0 is turned away with the number of
    // that level. In "level between full" the same two planes block its climb to 3, since a climb
    // passes through the levels on its way. In "refuel in the air" the message names plane 1, the
    // one that is flying, although plane 0 could refuel.
    const CheckCase cases[] = {
        // Descents move in the bottom-up pass, climbs in the top-down one: both meet on 2.
        {"crossing", {3, 1, 0, 0, 0, 0}, full, {0, 1}, kAltitude, 2, true, {}},
        {"descent past single planes", {3, 1, 2, 0, 0, 0}, full, {0}, kAltitude, 0, true, {}},
        {"level full",
         {0, 2, 2, 0, 0, 0},
         full,
         {0},
         kAltitude,
         2,
         false,
         Call{"say", 690060, 0, 2}},
        {"level between full",
         {0, 2, 2, 0, 0, 0},
         full,
         {0},
         kAltitude,
         3,
         false,
         Call{"say", 690059, 0, 3}},
        {"own level",
         {1, 0, 0, 0, 0, 0},
         full,
         {0},
         kAltitude,
         1,
         false,
         Call{"say", 690062, 0, 1}},
        {"climb unaffordable",
         {0, 0, 0, 0, 0, 0},
         {0, 10, 10, 10, 10, 10},
         {0},
         kAltitude,
         1,
         false,
         Call{"say", 690054, 0, 1}},
        {"no plane", {0, 0, 0, 0, 0, 0}, full, {}, kAltitude, 1, false, Call{"say", 690150, 0, 0}},
        {"blank",
         {0, 0, 0, 0, 0, 0},
         full,
         {3},
         AGameCommand::CmdNone,
         0,
         false,
         Call{"say", 690151, 0, 0}},
        {"refuel in the air",
         {0, 1, 0, 0, 0, 0},
         full,
         {0, 1},
         kRefuel,
         0,
         false,
         Call{"say", 690058, 1, 0}},
        {"refuel on the ground", {0, 0, 0, 0, 0, 0}, full, {0, 1}, kRefuel, 0, true, {}},
        {"trick unaffordable",
         {1, 0, 0, 0, 0, 0},
         {2, 10, 10, 10, 10, 10},
         {0},
         kTrick,
         8,
         false,
         Call{"say", 690057, 0, 8}},
        {"trick on the ground",
         {0, 0, 0, 0, 0, 0},
         full,
         {0},
         kTrick,
         2,
         false,
         Call{"say", 690055, 0, 2}},
        {"trick", {2, 0, 0, 0, 0, 0}, full, {0}, kTrick, 8, true, {}},
        // Only a show file holds these; no cost is looked up and nothing is said.
        {"level past the top", {0, 0, 0, 0, 0, 0}, full, {0}, kAltitude, 5, false, {}},
        {"trick past the table", {1, 0, 0, 0, 0, 0}, full, {0}, kTrick, 12, false, {}},
        {"unknown kind", {1, 0, 0, 0, 0, 0}, full, {0}, 7, 0, false, {}},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        Start start;
        start.levels = c.levels;
        start.fuel = c.fuel;
        // Each case starts the game afresh. The exact lists below hold only if neither the queue
        // nor the recorded calls carry anything over from the case before.
        StartAt(start);
        EXPECT_EQ(Order(c.planes, c.kind, c.arg), c.accepted);
        EXPECT_EQ(game_.GetQueue().GetCount(), c.accepted ? 1 : 0);
        const std::vector<Call> said = owner_.Named("say");
        EXPECT_EQ(said, c.said ? std::vector<Call>{*c.said} : std::vector<Call>{});
        // An accepted command holds each of its planes once. A refused one holds none, though its
        // planes had already been made pending.
        EXPECT_EQ(owner_.Named("hold").size(), c.accepted ? c.planes.size() : 0u);
    }
}

// The free-play schedule is full at 15 tasks, and the engine calls its queue full then, yet
// further commands are still flown. The sixteenth is queued, the owner is told that the schedule
// is full, and no refresh follows because no task was added.
TEST_F(AirGameTest, AFullFreePlayScheduleStillQueuesWithoutATask) {
    game_.NewGame();
    for (int32_t i = 0; i < 15; ++i) {
        ASSERT_TRUE(Order({i % 6}, kRefuel, 0));
    }
    EXPECT_TRUE(game_.IsQueueFull());
    EXPECT_EQ(game_.GetTaskList()->GetCount(), 15);
    // Earlier calls are dropped so that the checks see just what the sixteenth command causes.
    owner_.calls.clear();

    EXPECT_TRUE(Order({0}, kRefuel, 0));
    EXPECT_EQ(owner_.Named("full"), (std::vector<Call>{{"full", 1}}));
    EXPECT_TRUE(owner_.Named("refresh").empty());
    EXPECT_EQ(game_.GetTaskList()->GetCount(), 15);
    EXPECT_EQ(game_.GetQueue().GetCount(), 16);
}

// Without the word table every task's name is empty; the game reads the table once for all
// its tasks, not once a task.
TEST_F(AirGameTest, TheGameReadsTheTaskWordsOnceForAllItsTasks) {
    game_.NewGame();
    for (int32_t plane = 0; plane < 3; ++plane) {
        ASSERT_TRUE(Order({plane}, kRefuel, 0));
    }
    ASSERT_EQ(game_.GetTaskList()->GetCount(), 3);
    EXPECT_TRUE(game_.GetTaskList()->GetTask(2)->GetName().IsEmpty());
    const std::string missing = "no task words";
    const size_t first = logged_.find(missing);
    ASSERT_NE(first, std::string::npos);
    // A second hit after the first would mean that the table had been read again.
    EXPECT_EQ(logged_.find(missing, first + 1), std::string::npos);
}

TEST_F(AirGameTest, AShowFliesEachCommandThroughTheLogAndTheSimulator) {
    owner_.mode = ATaskList::kEveryTask;
    owner_.log = &log_;
    owner_.schedule = &schedule_;
    owner_.simulator = &simulator_;
    Start start;
    start.fuel = {10, 2, 10, 10, 10, 10};
    start.tasks = {kClimbTask};
    StartAt(start);
    // The second command sends plane 0 to the level it is already on, so it is refused when its
    // turn comes. A show put straight into the queue is not checked beforehand as live orders are.
    QueueShow({airtest::Command({0}, kAltitude, 1), airtest::Command({0}, kAltitude, 1),
               airtest::Command({1}, kAltitude, 1)});
    game_.SetState(AirGame::kPlayingShow);
    EXPECT_EQ(game_.GetPeriod(), AirGame::kCommandPeriod);
    EXPECT_TRUE(log_.locked);
    EXPECT_TRUE(schedule_.dragDisabled);
    EXPECT_TRUE(simulator_.active);

    // Plane 1 runs dry on the third command: the simulator says so at its step 2 (the second,
    // refused, command never asks).
    for (int32_t i = 0; i < 40 && simulator_.shown.empty(); ++i) {
        game_.Fire();
    }
    simulator_.dry.insert(1);
    ASSERT_TRUE(FlyUntilEnded());

    EXPECT_EQ(Statuses(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(owner_.Named("ended"), (std::vector<Call>{{"ended", 1}}));
    // A finished show does not fall back to idle; it stays in the playing state.
    EXPECT_EQ(game_.GetState(), AirGame::kPlayingShow);
    // The refused command is not marked; the dry one is marked flown, then 3.
    EXPECT_EQ(log_.marks, (std::vector<int32_t>{1, 1, 3}));
    EXPECT_EQ(log_.rows, (std::vector<int32_t>{0, 0, 1, 2, 3}));
    EXPECT_EQ(simulator_.grounded, (std::vector<int32_t>{1}));
    // The plane's own level and the level's list of planes are kept separately, so both are
    // checked after the forced landing.
    EXPECT_EQ(game_.GetPlane(1)->GetLevel(), 0);
    EXPECT_TRUE(game_.GetLevel(0)->Contains(game_.GetPlane(1)));
    EXPECT_EQ(game_.GetPlane(0)->GetLevel(), 1);
    // The background sound starts first. 600189 then comes once for each of the three commands,
    // while 600190 is missing after the second, the refused one. The single stop belongs to the
    // end of the show.
    const std::vector<std::pair<int32_t, uint32_t>> sounds{{600193, 1}, {600189, 0}, {600190, 0},
                                                           {600189, 0}, {600189, 0}, {600190, 0}};
    EXPECT_EQ(game_.sounds, sounds);
    EXPECT_EQ(game_.stops, 1);
}

// With no command in the queue there is no last command to finish, so ten ticks bring neither an
// end nor a stop of the background sound.
TEST_F(AirGameTest, AnEmptyShowKeepsItsBackgroundSoundAndNeverEnds) {
    StartAt(Start{});
    QueueShow({});
    game_.SetState(AirGame::kPlayingShow);
    EXPECT_FALSE(FlyUntilEnded(10));
    EXPECT_EQ(game_.sounds, (std::vector<std::pair<int32_t, uint32_t>>{{600193, 1}}));
    EXPECT_EQ(game_.stops, 0);
}

TEST_F(AirGameTest, ASpeakingPaneHoldsAPlayedShowButNotOneAppliedAtOnce) {
    owner_.speaking = true;
    StartAt(Start{});
    QueueShow({airtest::Command({0}, kAltitude, 2), airtest::Command({0}, kAltitude, 2),
               airtest::Command({1}, kTrick, 0)});
    game_.SetState(AirGame::kPlayingShow);
    // While the owner is speaking no command is taken: after twenty ticks plane 0 is still on the
    // ground.
    EXPECT_FALSE(FlyUntilEnded(20));
    EXPECT_EQ(game_.GetPlane(0)->GetLevel(), 0);

    game_.sounds.clear();
    QueueShow({airtest::Command({0}, kAltitude, 2), airtest::Command({0}, kAltitude, 2),
               airtest::Command({1}, kTrick, 0)});
    // This call runs the whole show before it returns; no tick follows it in the test. The owner
    // is still speaking, so the wait for speech is passed over as well.
    game_.SetState(AirGame::kApplyingShow);
    EXPECT_EQ(owner_.Named("ended"), (std::vector<Call>{{"ended", 1}}));
    EXPECT_EQ(game_.GetState(), AirGame::kPlayingShow);
    EXPECT_TRUE(game_.IsSuspended());
    // The first climb is flown. The second finds plane 0 already on level 2, and the trick finds
    // plane 1 on the ground, so both are refused, without a spoken message.
    EXPECT_EQ(Statuses(), (std::vector<int32_t>{1, 2, 2}));
    EXPECT_EQ(game_.GetPlane(0)->GetLevel(), 2);
    EXPECT_TRUE(game_.GetLevel(2)->Contains(game_.GetPlane(0)));
    EXPECT_TRUE(game_.sounds.empty());
    EXPECT_TRUE(owner_.Said().empty());
    EXPECT_EQ(game_.GetWaitingMessage(), nullptr);
}

// Applying a show loops inside one call, so it needs a bound of its own. When the bound is reached
// the engine logs it, still reports the end once and leaves the busy plane as it is.
TEST_F(AirGameTest, AShowAppliedAtOnceThatCannotEndIsCutAtItsBound) {
    StartAt(Start{});
    QueueShow({airtest::Command({1}, kRefuel, 0), airtest::Command({1}, kRefuel, 0)});
    // A take-off that no animation will ever finish keeps a plane busy.
    game_.GetPlane(0)->HandleEvent(APlaneState::kChangeAltitude, 1);
    game_.SetState(AirGame::kApplyingShow);

    EXPECT_EQ(game_.GetPlane(0)->GetState(), APlaneState::kTakeOff);
    EXPECT_EQ(owner_.Named("ended").size(), 1u);
    EXPECT_EQ(game_.GetState(), AirGame::kPlayingShow);
    EXPECT_NE(logged_.find("did not end"), std::string::npos);
}

// Plane 0 has just the 2 units that trick 0 uses, so the skip leaves it dry and it is brought
// down. Plane 1 climbs to level 3 for 2 units and ends with 8.
TEST_F(AirGameTest, SkipToEndGroundsAPlaneLeftDry) {
    Start start;
    start.levels = {1, 0, 0, 0, 0, 0};
    start.fuel = {2, 10, 10, 10, 10, 10};
    StartAt(start);
    ASSERT_TRUE(Order({0}, kTrick, 0));
    ASSERT_TRUE(Order({1}, kAltitude, 3));
    game_.SkipToEnd(true);

    EXPECT_EQ(owner_.Named("plane").back().a, 10);
    std::vector<Call> grounded;
    for (const Call &call : owner_.Named("plane")) {
        // The first value of a "plane" call tells its kind; 11 is the one sent for a plane that is
        // grounded.
        if (call.a == 11) {
            grounded.push_back(call);
        }
    }
    EXPECT_EQ(grounded, (std::vector<Call>{{"plane", 11, 0, 0, 0}}));
    // The set-up is brought up to the end of the show, so the levels, fuel and taken count read
    // from it are the final ones. The queue is rewound even so, ready to be flown again from its
    // first command.
    EXPECT_EQ(game_.GetSetup().planes[0].level, 0);
    EXPECT_EQ(game_.GetSetup().planes[1].level, 3);
    EXPECT_EQ(game_.GetSetup().planes[1].fuel, 8);
    EXPECT_EQ(game_.GetSetup().taken, 2);
    EXPECT_EQ(game_.GetState(), AirGame::kIdle);
    EXPECT_TRUE(game_.GetQueue().IsRewound());
}

// Flies the plane's ordered trick to its end as its animation would report it.
void FinishTrick(AirGame &game, int32_t plane = 0) {
    // A tick stands between one motion report and the next, because the plane moves on to its next
    // motion in a tick. None follows the last report, so a caller must fire again before the next
    // command is taken.
    game.Fire();
    game.MotionDone(16, plane);
    game.Fire();
    game.MotionDone(7, plane);
    game.Fire();
    game.MotionDone(1, plane);
}

// Both tricks are accepted while the tank holds 4 units. Trick 0 uses 2 of them, and the 2 left
// are too few for trick 3 when its turn comes.
TEST_F(AirGameTest, AQueuedTrickThatCameTooDearWaitsForThePlanesNextCommand) {
    Start start;
    start.levels = {1, 0, 0, 0, 0, 0};
    start.fuel = {4, 10, 10, 10, 10, 10};
    StartAt(start);
    ASSERT_TRUE(Order({0}, kTrick, 0));
    ASSERT_TRUE(Order({0}, kTrick, 3));
    game_.Fire();
    EXPECT_EQ(owner_.Named("signal"), (std::vector<Call>{{"signal", 7, 0}}));
    FinishTrick(game_);
    EXPECT_EQ(owner_.Named("hideCommand"), (std::vector<Call>{{"hideCommand", 9, 0}}));

    // Its turn comes with 2 fuel units: the plane stays idle and the record waits.
    game_.Fire();
    EXPECT_EQ(game_.GetPlane(0)->GetState(), APlaneState::kInAir);
    EXPECT_EQ(game_.GetInFlight().size(), 1u);

    // This climb gives plane 0 something to finish while the record of trick 3 is still waiting
    // for it.
    ASSERT_TRUE(Order({0}, kAltitude, 2));
    game_.Fire();
    game_.Fire();
    game_.MotionDone(16, 0);
    game_.Fire();
    game_.MotionDone(13, 0);
    game_.MotionDone(10, 0);
    // The finish of the climb is credited to the oldest record waiting for the plane, so trick 3
    // is hidden and the record of the climb stays in flight with altitude 2.
    EXPECT_EQ(owner_.Named("hideCommand"),
              (std::vector<Call>{{"hideCommand", 9, 0}, {"hideCommand", 9, 3}}));
    ASSERT_EQ(game_.GetInFlight().size(), 1u);
    EXPECT_EQ(game_.GetInFlight().front().GetAltitude(), 2);

    // The climb's own finish went to the trick: its record waits for the plane's next one.
    game_.Fire();
    game_.MotionDone(1, 0);
    game_.Fire();
    EXPECT_EQ(game_.GetInFlight().size(), 1u);
    EXPECT_EQ(owner_.Named("signal").back(), (Call{"signal", 7, 1}));
    // A record left in flight does not keep the engine busy; with no plane moving and nothing to
    // take it goes idle.
    EXPECT_EQ(game_.GetState(), AirGame::kIdle);
}

TEST_F(AirGameTest, APlaneDoneWithAWaitingRecordFinishesItsNextCommand) {
    Start start;
    start.levels = {1, 1, 0, 0, 0, 0};
    start.fuel = {4, 10, 10, 10, 10, 10};
    StartAt(start);
    ASSERT_TRUE(Order({0}, kTrick, 0));
    ASSERT_TRUE(Order({0, 1}, kTrick, 3));
    ASSERT_TRUE(Order({1}, kTrick, 0));
    game_.Fire();
    FinishTrick(game_, 0);
    // Plane 0 can no longer afford its part; plane 1 flies its own and is done with it.
    game_.Fire();
    FinishTrick(game_, 1);
    // The shared record stays because plane 0 has not finished its part, although plane 1 has.
    ASSERT_EQ(game_.GetInFlight().size(), 1u);

    // Plane 1's next finish belongs to its next command, not again to the waiting record.
    game_.Fire();
    FinishTrick(game_, 1);
    EXPECT_EQ(game_.GetInFlight().size(), 1u);
    // Both entries are for trick 0, one flown by each plane. An entry for trick 3 would mean that
    // plane 1's second finish had been counted for plane 0.
    EXPECT_EQ(owner_.Named("hideCommand"),
              (std::vector<Call>{{"hideCommand", 9, 0}, {"hideCommand", 9, 0}}));
}

// Planes 0 and 1 fill level 2. Trick 0 uses up plane 0's 2 units, which forces it down. If its
// place were not freed at once, the order for plane 2 would be refused because the level is full.
TEST_F(AirGameTest, AForcedLandingFreesItsLevelForTheNextOrder) {
    Start start;
    start.levels = {2, 2, 0, 0, 0, 0};
    start.fuel = {2, 10, 10, 10, 10, 10};
    StartAt(start);
    ASSERT_TRUE(Order({0}, kTrick, 0));
    game_.Fire();
    FinishTrick(game_);
    ASSERT_EQ(game_.GetPlane(0)->GetLevel(), 0);
    EXPECT_EQ(game_.GetLevel(2)->Count(), 1);

    EXPECT_TRUE(Order({2}, kAltitude, 2));
    EXPECT_TRUE(owner_.Said().empty());
}

TEST_F(AirGameTest, TheTimerPacesTheTicks) {
    EXPECT_EQ(game_.GetPeriod(), AirGame::kSlowPeriod);
    StartAt(Start{});
    ASSERT_TRUE(Order({0}, kRefuel, 0));
    // The slow period is 1000 ms: nothing happens at 999, and the one millisecond more brings the
    // first tick.
    clock_.Advance(999);
    PollAllTimerManagers();
    EXPECT_EQ(game_.GetState(), AirGame::kIdle);
    clock_.Advance(1);
    PollAllTimerManagers();
    EXPECT_EQ(game_.GetState(), AirGame::kFlyingLive);

    // Going back to filling suspends the timer, drops the queued commands and restores the slow
    // period.
    game_.SetState(AirGame::kFillingQueue);
    EXPECT_TRUE(game_.IsSuspended());
    EXPECT_EQ(game_.GetQueue().GetCount(), 0);
    EXPECT_EQ(game_.GetPeriod(), AirGame::kSlowPeriod);
}

// Idle with nothing to take, the engine asks the loop for no wake-up; a queued command brings its
// period back until the planes are done, and so does a rewound queue.
TEST_F(AirGameTest, AnIdleEngineWakesNobodyUntilACommandComes) {
    StartAt(Start{});
    ASSERT_EQ(game_.GetState(), AirGame::kIdle);
    const uint32_t period = AirGame::kSlowPeriod;
    // The time is read through the platform clock, which clock_ replaces, so half a period can
    // pass without any tick. UINT32_MAX as the answer means that no wake-up is wanted.
    auto due = [this] { return game_.GetMsUntilDue(platform::TickCount()); };
    EXPECT_EQ(due(), UINT32_MAX);

    ASSERT_TRUE(Order({0}, kRefuel, 0));
    EXPECT_LE(due(), period) << "a command waits";
    game_.Fire();
    ASSERT_EQ(game_.GetState(), AirGame::kFlyingLive);
    ASSERT_TRUE(game_.GetPlane(0)->IsBusy());
    clock_.Advance(period / 2);
    EXPECT_LE(due(), period / 2) << "a plane refuels";
    // The refuel needs several ticks, so the loop goes on until the engine is idle, with a bound
    // in case it never is.
    for (int32_t i = 0; i < 5 && game_.GetState() != AirGame::kIdle; ++i) {
        game_.Fire();
    }
    ASSERT_EQ(game_.GetState(), AirGame::kIdle);
    EXPECT_EQ(due(), UINT32_MAX);

    game_.SkipToEnd(true);
    ASSERT_EQ(game_.GetState(), AirGame::kIdle);
    EXPECT_LE(due(), period) << "the rewound queue's first command waits";
}

TEST_F(AirGameTest, AReadShowIsAppliedAtOnceAndRefusesImpossibleCommandsSilently) {
    StartAt(Start{});
    XOutHandleStream out;
    {
        AGameCommandList show;
        show.Append(airtest::Command({0}, kAltitude, 2));
        show.Append(airtest::Command({}, AGameCommand::CmdNone, 0));
        show.Append(airtest::Command({1}, kAltitude, 5));
        show.Append(airtest::Command({1}, kTrick, 12));
        show.Append(airtest::Command({0}, kTrick, 1));
        WriteGameFile(show, out);
    }
    // The show goes through the file format, so the engine gets its commands as a reader would
    // deliver them, including values that a live order would be refused for.
    XInHandleStream in(out.GetHandle());
    AGameCommandList read;
    ReadGameFile(read, in);
    game_.ReadShow(read);

    // The climb and the last trick are flown and together cost 3 of plane 0's 10 units. The blank
    // keeps status 0, while altitude 5 and trick 12 lie outside their ranges and are refused.
    EXPECT_EQ(Statuses(), (std::vector<int32_t>{1, 0, 2, 2, 1}));
    EXPECT_EQ(game_.GetPlane(0)->GetLevel(), 2);
    EXPECT_EQ(game_.GetPlane(0)->GetFuel(), 7);
    EXPECT_EQ(game_.GetPlane(1)->GetLevel(), 0);
    EXPECT_TRUE(owner_.Said().empty());
    EXPECT_EQ(owner_.Named("ended"), (std::vector<Call>{{"ended", 1}}));
    // One free-play task per command that is not blank.
    EXPECT_EQ(game_.GetTaskList()->GetCount(), 4);
    // The length counts every row of the show, the blank included, so it is one more than the
    // number of tasks.
    EXPECT_EQ(game_.GetShowLength(), 5);
    EXPECT_EQ(game_.GetSetup().showLength, 5);

    XOutHandleStream again;
    game_.WriteShow(again);
    // Flying the show neither adds nor drops a row, so the file written back is as long as the one
    // that was read.
    EXPECT_EQ(again.GetHandle().GetSize(), out.GetHandle().GetSize());
}

// The refuel is first flown live, so that Restart has a taken command to rewind. The replay sets
// the taken count back to 0, flies the same queue and reports "playbackEnded" once when it is
// done.
TEST_F(AirGameTest, RestartReplaysTheLiveCommandsAndReportsTheEnd) {
    Start start;
    start.levels = {0, 0, 0, 0, 0, 0};
    StartAt(start);
    ASSERT_TRUE(Order({0}, kRefuel, 0));
    game_.Fire();
    game_.Fire();
    game_.Fire();
    ASSERT_EQ(game_.GetState(), AirGame::kIdle);
    ASSERT_EQ(game_.GetTaken(), 1);
    owner_.calls.clear();

    game_.Restart();
    EXPECT_EQ(game_.GetTaken(), 0);
    EXPECT_EQ(game_.GetState(), AirGame::kReplaying);
    for (int32_t i = 0; i < 4; ++i) {
        game_.Fire();
    }
    EXPECT_EQ(game_.GetState(), AirGame::kIdle);
    EXPECT_EQ(game_.GetTaken(), 1);
    EXPECT_EQ(owner_.Named("playbackEnded").size(), 1u);
    EXPECT_TRUE(game_.GetTaskList()->IsSolved());
}

// This fixture is built on the resource chain because the show is loaded by its number. Log lines
// are swallowed, since there is no word table here to name the tasks from.
class AirGameShowResourceTest : public restest::ChainFixture {
protected:
    void SetUp() override {
        platform::SetDebugLogSink([](std::string_view) {});
    }
    void TearDown() override {
        platform::SetDebugLogSink(nullptr);
        restest::ChainFixture::TearDown();
    }
};

TEST_F(AirGameShowResourceTest, LoadShowQueuesTheShowAndTracksEachCommand) {
    auto *fetcher = new restest::MemoryFetcher();
    AddResourceFetcher(fetcher);
    AGameCommandList show;
    show.Append(airtest::Command({0, 1}, kAltitude, 2));
    show.Append(airtest::Command({}, AGameCommand::CmdNone, 0));
    show.Append(airtest::Command({2}, kRefuel, 0));
    XOutHandleStream out;
    WriteGameFile(show, out);
    const XMemHandle bytes = out.GetHandle();
    // The bytes are copied with an explicit size, because a show file may contain zeros that would
    // cut short a plain C string.
    fetcher->Put(MakeFourCharCode("ASS "), 691000,
                 std::string(bytes.GetPtr(), static_cast<size_t>(bytes.GetSize())));

    FakeOwner owner;
    AirGame game(&owner);
    game.LoadShow(691000);
    EXPECT_EQ(game.GetQueue().GetCount(), 3);
    // A loaded show counts as taken in full at once, while the set-up still says 0, the point from
    // which it is to be played. The blank gets no task, so three commands make two.
    EXPECT_EQ(game.GetTaken(), 3);
    EXPECT_EQ(game.GetShowLength(), 3);
    EXPECT_EQ(game.GetSetup().taken, 0);
    EXPECT_EQ(game.GetTaskList()->GetCount(), 2);

    // A missing show leaves the queue empty.
    EXPECT_THROW(game.LoadShow(691001), CException);
    EXPECT_EQ(game.GetQueue().GetCount(), 0);
}

} // namespace
