// Plane 0 flies a live show on the real engine over a plain pane: it takes off and climbs to
// level 2, flies a trick, and lands back in its parking place, on fixture sprites and fixture
// 'ASP ' paths whose codes drive the engine's state machine. Then the hangar opens over the
// same pane. A problem's show is then written in the flight log and flown with the schedule
// and the simulator open over the schedule background. Each screen of interest is kept as a PNG
// picture (in the build's "airshow-frames" folder, or $HARROW_FRAMES_DIR), so a person can look at
// what a headless run showed.

#include "activities/airshow/AirShowConstants.h"
#include "activities/airshow/dialogs/AHangarDialog.h"
#include "activities/airshow/dialogs/AHangarPlane.h"
#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/APlaneState.h"
#include "activities/airshow/log/ALogRow.h"
#include "activities/airshow/log/ALogTray.h"
#include "activities/airshow/log/AQAFlightLog.h"
#include "activities/airshow/planes/FuelGauge.h"
#include "activities/airshow/schedule/AScheduleDialog.h"
#include "activities/airshow/schedule/AScheduleTextTray.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "activities/airshow/schedule/ATaskRow.h"
#include "activities/airshow/simulator/ASimulator.h"
#include "activities/airshow/simulator/ASimulatorPlane.h"
#include "framework/core/Random.h"
#include "framework/core/XPostedCallback.h"
#include "game/FWLatchButton.h"
#include "tests/activities/airshow/AirGameTestSupport.h"
#include "tests/activities/airshow/PlaneScene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace planetest;

constexpr int32_t kPlainPaneId = 3;
// Where plane 0 is parked. The flight test expects exactly this place, depth and heading again
// after landing.
const XPoint kHome(520, 290);
constexpr int32_t kHomeDepth = 200;
constexpr int32_t kHomeHeading = 270;

// Starts from a default PathSegment and lets the caller set only the fields that matter, so a
// field a path below doesn't name keeps its default.
PathSegment Segment(const std::function<void(PathSegment &)> &set) {
    PathSegment segment;
    set(segment);
    return segment;
}

std::array<XFixed, 3> Speed(int16_t x, int16_t y, int16_t z) {
    return {XFixed(x), XFixed(y), XFixed(z)};
}

// The engine's owner hands plane 0's events to the plane, as the pane does.
class PaneOwner : public airtest::FakeOwner {
public:
    void OnPlaneEvent(int32_t event, int32_t plane, int32_t value, int32_t extra) override {
        // The record is made before the plane reacts, so anything the plane sets off in turn is
        // listed after its cause.
        airtest::FakeOwner::OnPlaneEvent(event, plane, value, extra);
        if (plane == 0 && animation != nullptr) {
            animation->OnPlaneEvent(event, value);
        }
    }
    // Not owned. It stays null until a test has made its plane, and events are then only recorded.
    PlaneAnimation *animation = nullptr;
};

// Closes the loop between engine and plane: an order makes the engine report a state, PaneOwner
// hands it to the plane, the plane flies the matching path, and the path's end code comes back
// through OnMotionDone to move the engine on.
class AirShowFramesTest : public PlaneScene {
protected:
    void SetUp() override {
        PlaneScene::SetUp();
        // A plain pane: sky above the ground line, grass below.
        const uint8_t sky = Colour(120, 170, 230);
        const uint8_t grass = Colour(90, 160, 70);
        PutImage(kPlainPaneId, kScreenWidth, kScreenHeight,
                 [=](int32_t, int32_t y) { return y < 328 ? sky : grass; });
        layers_.background->SetPictureID(kPlainPaneId);
        // The paths below select banks 0, 2, 6 and 7 by imageBank, so a path that names another
        // bank needs its sprites added here.
        PutPlaneSprites(kPlaneSpriteBase[0], {0, 1, 2, 6, 7});
        PutPaths();
        // A fixed seed makes the random draws the same in every run, so the pictures and motions
        // can be compared.
        RandomSeed(7);
    }
    void TearDown() override {
        // Cleared before the plane is destroyed, or the owner would be left with a dangling
        // pointer.
        owner_.animation = nullptr;
        plane_.reset(); // before the layer that holds it
        PlaneScene::TearDown();
    }
    void OnMotionDone(int32_t code, int32_t plane) override {
        PlaneScene::OnMotionDone(code, plane);
        // Without this call the engine would never learn that a path reached its code, and the
        // plane would stay in its present state.
        game_.MotionDone(code, plane);
    }

    // The paths plane 0 flies: each reports the codes the engine's roads expect.
    void PutPaths() {
        // Taking off: taxi, line up (3: ready), run up until cleared, take off, climb.
        PutPath(690099, {Segment([](PathSegment &s) {
                    s.heading = 270;
                    s.headingRate = 0;
                    s.velocity = Speed(-4, 0, 0);
                    s.target[0] = 440;
                })});
        // Turns on the spot, 30 degrees from 270 to 300, before it reports 3.
        PutPath(690101, {Segment([](PathSegment &s) {
                    s.velocity = Speed(0, 0, 0);
                    s.headingRate = 1;
                    s.targetHeading = 300;
                    s.endCode = 3;
                })});
        // No movement, target or end code: the plane waits here until the engine sets its next
        // state.
        PutPath(690100, {Segment([](PathSegment &s) {
                    s.heading = 270;
                    s.headingRate = 0;
                    s.velocity = Speed(0, 0, 0);
                })});
        PutPath(690102, {Segment([](PathSegment &s) {
                    s.pitch = 0;
                    s.velocity = Speed(-6, -2, 1);
                    s.target[1] = 250;
                })},
                true);
        PutPath(690830, {Segment([](PathSegment &s) {
                    s.velocity = Speed(-6, -3, 2);
                    s.target[1] = 200;
                })});
        // The climb ends at y 75, the same height at which the entry to level 2 below begins. Y
        // grows downwards, so climbing needs a negative y speed.
        PutPath(690802, {Segment([](PathSegment &s) {
                    s.velocity = Speed(-5, -3, 3);
                    s.target[1] = 75;
                    s.endCode = 13;
                })});
        // Arriving anywhere: 7 (in the air: rejoin; on the ground: land).
        PutPath(690850, {Segment([](PathSegment &s) {
                    s.imageBank = 0;
                    s.velocity = Speed(0, 0, 0);
                    s.heading = 260;
                    s.headingRate = 1;
                    s.targetHeading = 270;
                    s.endCode = 7;
                })});
        // Level 2, slot 0: enter from the right (1: circling), join, circle for ever.
        PutPath(690602, {Segment([](PathSegment &s) {
                    s.position = {700, 75, 480};
                    s.imageBank = 0;
                    s.heading = 270;
                    s.headingRate = 0;
                    s.velocity = Speed(-6, 0, 0);
                    s.target[0] = 520;
                    s.endCode = 1;
                })});
        PutPath(690600, {Segment([](PathSegment &s) {
                    s.velocity = Speed(-3, 0, 0);
                    s.target[0] = 400;
                })});
        // One lap is left to x 120, turn to 90, right to x 560, turn to 270. It ends facing as it
        // began, so laps can follow one another. There is no end code, so circling reports nothing
        // and only a new order ends it.
        PutPath(690601, {Segment([](PathSegment &s) {
                             s.heading = 270;
                             s.headingRate = 0;
                             s.velocity = Speed(-3, 0, 0);
                             s.target[0] = 120;
                         }),
                         Segment([](PathSegment &s) {
                             s.velocity = Speed(0, 0, 0);
                             s.headingRate = 1;
                             s.targetHeading = 90;
                         }),
                         Segment([](PathSegment &s) {
                             s.headingRate = 0;
                             s.velocity = Speed(3, 0, 0);
                             s.target[0] = 560;
                         }),
                         Segment([](PathSegment &s) {
                             s.velocity = Speed(0, 0, 0);
                             s.headingRate = -1;
                             s.targetHeading = 270;
                         })});
        // Leaving a slot (16: out of the level).
        PutPath(690503, {Segment([](PathSegment &s) {
                    s.velocity = Speed(-6, -2, 0);
                    s.headingRate = 0;
                    s.target[1] = 40;
                    s.endCode = 16;
                })});
        // The loop, both ways (7: done).
        for (int32_t o = 0; o < 2; ++o) {
            // Two paths, 690019 with bank 6 and 690020 with bank 7, so the trick can fly whichever
            // way is chosen.
            PutPath(690019 + o, {Segment([o](PathSegment &s) {
                                     s.imageBank = static_cast<int16_t>(6 + o);
                                     s.heading = 270;
                                     // Turning by +1 from 270 to 260 goes the long way round,
                                     // through 0: 350 degrees, nearly a full circle. A rate of -1
                                     // would turn only 10 degrees and show no loop.
                                     s.headingRate = 1;
                                     s.targetHeading = 260;
                                     s.velocity = Speed(-3, -1, 0);
                                 }),
                                 Segment([](PathSegment &s) {
                                     s.imageBank = 0;
                                     s.headingRate = 0;
                                     s.velocity = Speed(-6, 0, 0);
                                     s.target[0] = 40;
                                     s.endCode = 7;
                                 })});
        }
        // Down to the ground: leave level 2, descend (13), arrive (7), approach (13, then 12:
        // landed), roll out, and the even planes' turn back.
        PutPath(690810, {Segment([](PathSegment &s) {
                    s.position = {700, 60, 480};
                    s.heading = 270;
                    s.velocity = Speed(-6, 0, 0);
                    s.target[0] = 560;
                })});
        PutPath(690822, {Segment([](PathSegment &s) {
                    s.imageBank = 2;
                    s.velocity = Speed(-4, 3, -4);
                    s.target[1] = 250;
                    s.endCode = 13;
                })});
        // Codes belong to segments, not to whole paths: this one reports 13 on reaching y 300 and
        // 12 on reaching x 150. The engine needs them in that order.
        PutPath(690200, {Segment([](PathSegment &s) {
                             s.imageBank = 0;
                             s.velocity = Speed(-3, 2, -1);
                             s.target[1] = 300;
                             s.endCode = 13;
                         }),
                         Segment([](PathSegment &s) {
                             s.velocity = Speed(-3, 0, 0);
                             s.target[0] = 150;
                             s.endCode = 12;
                         })});
        PutPath(690201, {Segment([](PathSegment &s) {
                    s.velocity = Speed(0, 0, 0);
                    s.headingRate = 1;
                    s.targetHeading = 90;
                })});
        // This ends at x 600 with heading 90, while the flight test expects x 520 and heading 270
        // once parked. The paths alone therefore don't bring the plane home; its return to the
        // parking place has to come from the plane itself.
        PutPath(690202, {Segment([](PathSegment &s) {
                    s.headingRate = 0;
                    s.velocity = Speed(4, 0, 0);
                    s.target[0] = 600;
                })});
    }

    // Steps the plane (and the engine every other step) until `done`, keeping a frame every
    // 20 steps; the motions the plane shows are logged as they change, for a failure message.
    bool FlyUntil(const std::string &leg, const std::function<bool()> &done, int32_t limit = 1500) {
        for (int32_t step = 0; step < limit; ++step) {
            plane_->Step();
            // The engine fires on even steps, starting with step 0, so it runs at half the plane's
            // rate and an order just given is acted on at once.
            if (step % 2 == 0) {
                game_.Fire();
            }
            if (motions_.empty() || motions_.back() != plane_->GetMotion()) {
                motions_.push_back(plane_->GetMotion());
            }
            if (step % 20 == 0) {
                Frame(leg + "-" + std::to_string(1000 + step).substr(1));
            }
            // Tested after the step, so at least one step is flown even when the condition already
            // holds on entry.
            if (done()) {
                Frame(leg + "-end");
                return true;
            }
        }
        return false;
    }
    // The plane must be pending before the command is added, as AddCommand takes no plane itself.
    // The result tells whether the engine accepted the order.
    bool Order(uint32_t kind, uint16_t arg) {
        game_.AddPlaneToPending(0);
        return game_.AddCommand(kind, arg);
    }
    // The states the engine set plane 0 to since the last call.
    std::vector<int32_t> Motions() {
        // Collects the c field of plane 0's event 3 entries, then empties both records, so each
        // call covers just the leg flown since the one before.
        std::vector<int32_t> out;
        for (const airtest::Call &call : owner_.Named("plane")) {
            if (call.a == 3 && call.b == 0) {
                out.push_back(call.c);
            }
        }
        owner_.calls.clear();
        motions_.clear();
        return out;
    }

    PaneOwner owner_;
    // Must stay declared after owner_, whose address it takes: members are built in order and
    // destroyed in reverse, so the owner outlives the engine.
    airtest::RecordingGame game_{&owner_};
    std::unique_ptr<RecordingPlane> plane_;
    std::vector<int32_t> motions_;
};

// True when `part` appears in `whole` in order, not necessarily side by side.
bool InOrder(const std::vector<int32_t> &whole, const std::vector<int32_t> &part) {
    auto at = whole.begin();
    for (int32_t value : part) {
        at = std::find(at, whole.end(), value);
        if (at == whole.end()) {
            return false;
        }
        // Stepping past the match makes a repeated value need its own entry, so the two 19s in the
        // landing list must both occur.
        ++at;
    }
    return true;
}

// Flies three legs in turn, each an order, a wait for the resting state and a check of the states
// passed. The legs build on each other: the trick needs the plane circling, and the landing needs
// it back from the trick.
TEST_F(AirShowFramesTest, PlaneZeroClimbsFliesATrickAndLandsOnTheEngine) {
    plane_ = MakePlane(0, kHome, kHomeDepth, kHomeHeading);
    owner_.animation = plane_.get();
    airtest::StartAt(game_, owner_, airtest::Start{});
    Motions();
    ASSERT_EQ(plane_->GetPlace(), kHome);
    Frame("flight-parked");

    ASSERT_TRUE(Order(AGameCommand::CmdAltitude, 2));
    ASSERT_TRUE(FlyUntil("climb", [&] { return plane_->GetMotion() == 15; }))
        << "motions " << testing::PrintToString(motions_);
    const std::vector<int32_t> m1 = Motions();
    EXPECT_TRUE(InOrder(m1, {2, 11, 3, 12, 19, 5, 14, 15})) << testing::PrintToString(m1);
    EXPECT_EQ(plane_->GetLevel(), 2);
    EXPECT_EQ(game_.GetPlane(0)->GetLevel(), 2);
    // Slot levels count from 0 and leave out the ground, so flying level 2 is index 1 here.
    EXPECT_EQ(slots_.GetLevel(1).slots[0], plane_.get());
    // Circling a while shows the turns at both ends of the level.
    for (int32_t i = 0; i < 120; ++i) {
        plane_->Step();
    }
    Frame("climb-circling");

    ASSERT_TRUE(Order(AGameCommand::CmdTrick, 0));
    // The plane is still in state 15 when the trick is ordered, so waiting for 15 alone would end
    // at once. The flag demands that 17 is seen first.
    bool tricked = false;
    ASSERT_TRUE(FlyUntil("trick",
                         [&] {
                             tricked = tricked || plane_->GetMotion() == 17;
                             return tricked && plane_->GetMotion() == 15;
                         }))
        << "motions " << testing::PrintToString(motions_);
    const std::vector<int32_t> m2 = Motions();
    EXPECT_TRUE(InOrder(m2, {6, 16, 7, 17, 5, 14, 15})) << testing::PrintToString(m2);
    EXPECT_EQ(engineSounds, std::vector<int32_t>{1}) << "the loop's engine sound, once back";
    EXPECT_FALSE(plane_->IsDiving());

    ASSERT_TRUE(Order(AGameCommand::CmdAltitude, 0));
    ASSERT_TRUE(FlyUntil("landing", [&] { return plane_->GetMotion() == 1; }))
        << "motions " << testing::PrintToString(motions_);
    const std::vector<int32_t> m3 = Motions();
    // The list names only the states that matter, in order; others may come between them without
    // failing the test.
    EXPECT_TRUE(InOrder(m3, {6, 16, 4, 13, 19, 8, 18, 19, 9, 20, 1})) << testing::PrintToString(m3);
    EXPECT_EQ(plane_->GetPlace(), kHome);
    EXPECT_EQ(plane_->GetDepth(), kHomeDepth);
    EXPECT_EQ(plane_->GetHeading(), kHomeHeading);
    EXPECT_EQ(game_.GetPlane(0)->GetLevel(), 0);
    // The slot must be given back on leaving, or the level would stay partly taken after the plane
    // has landed.
    EXPECT_EQ(slots_.GetLevel(1).count, 0);
    for (const std::string &line : debugLog) {
        EXPECT_EQ(line.find("Flight path"), std::string::npos) << line;
    }
}

TEST_F(AirShowFramesTest, TheHangarOpensOverAPlainPane) {
    PutHangar();
    auto *hangar = new AHangarDialog(airPane_);
    hangar->Open();
    // Runs whatever the opening posted before the dialog's state is checked.
    RunPostedCallbacks();
    ASSERT_TRUE(hangar->IsOpen());
    // What the viewing window shows, to see the plane move between frames.
    const auto window = [this] {
        std::vector<uint8_t> pixels;
        const XRect &w = AHangarPlane::kWindow;
        // Right and bottom are left out, so only pixels inside the window are compared.
        for (int32_t y = w.top; y < w.bottom; ++y) {
            for (int32_t x = w.left; x < w.right; ++x) {
                pixels.push_back(pixeltest::PixelAt(Screen(), x, y));
            }
        }
        return pixels;
    };
    Frame("hangar-open");
    // Taken before the first Fire, as the picture that the turning plane must differ from.
    const std::vector<uint8_t> open = window();
    for (int32_t i = 0; i < 40; ++i) {
        hangar->Fire();
    }
    Frame("hangar-turning");
    EXPECT_NE(window(), open) << "the plane turned in the window";
    // The chosen plane is sent as an offset on the base command, here 3.
    hangar->SendCommand(AHangarDialog::kChoosePlane + 3);
    for (int32_t i = 0; i < 12; ++i) {
        hangar->Fire();
    }
    Frame("hangar-flying-out");
    hangar->Close();
    RunPostedCallbacks();
}

// The schedule screen: the schedule, the problem's flight log and the simulator over the
// schedule background, a fixture problem of two tasks flown on the engine.
class ShowDialogsFramesTest : public PlaneScene {
protected:
    static constexpr int32_t kScheduleBackground = 600125;

    void SetUp() override {
        PlaneScene::SetUp();
        PutShowDialogs();
        const uint8_t board = Colour(40, 90, 60);
        const uint8_t frame = Colour(150, 110, 60);
        // Draws a line at every 40th pixel both ways, so a dialog's place can be read off the
        // picture.
        PutImage(kScheduleBackground, kScreenWidth, kScreenHeight,
                 [=](int32_t x, int32_t y) { return x % 40 == 0 || y % 40 == 0 ? frame : board; });
        layers_.background->SetPictureID(kScheduleBackground);
        PutText(AScheduleDialog::kCaptionEvery, "Fly every task.");
    }
    void TearDown() override {
        // The test's dialogs are closed by now, so the owner must not go on handing out their
        // addresses.
        owner_.log = nullptr;
        owner_.schedule = nullptr;
        owner_.simulator = nullptr;
        PlaneScene::TearDown();
    }

    airtest::FakeOwner owner_;
    airtest::RecordingGame game_{&owner_};
};

// Drives the whole chain: tiles laid in the log become commands, a click on the fly button starts
// the show, and the engine updates the three open dialogs through the owner's pointers.
TEST_F(ShowDialogsFramesTest, AProblemShowIsWrittenAndFlownWithTheScheduleOpen) {
    // Two tasks: plane 0 to level 1, then plane 1 to level 1.
    const std::string climb0 = airtest::Row(
        {"1", "Climb", "1", "0", "0", "0", "0", "0", "0", "1", "-1", "3", "0", "0", "0"});
    // Differs from the first row only in its third and fourth fields, which mark plane 1 instead
    // of plane 0.
    const std::string climb1 = airtest::Row(
        {"1", "Climb", "0", "1", "0", "0", "0", "0", "0", "1", "-1", "3", "0", "0", "0"});
    // Set before the start, so the engine finds this mode whenever it asks its owner.
    owner_.mode = ATaskList::kEveryTask;
    airtest::Start start;
    start.tasks = {climb0, climb1};
    airtest::StartAt(game_, owner_, start);
    ASSERT_NE(game_.GetTaskList(), nullptr);
    ASSERT_EQ(game_.GetTaskList()->GetCount(), 2);

    // The dialogs take the engine's task list, schedule rows, show length and setup, so they can
    // only be made once the problem has started.
    auto *schedule = new AScheduleDialog(airPane_, game_.GetTaskList(), game_.GetScheduleRows());
    auto *log = new AQAFlightLog(airPane_, &game_, game_.GetShowLength());
    auto *simulator = new ASimulator(airPane_, game_.GetSetup());
    // Without these the owner would answer null, and the flight would leave the dialogs unchanged.
    owner_.schedule = schedule;
    owner_.log = log;
    owner_.simulator = simulator;
    schedule->Open();
    RunPostedCallbacks();
    log->Open();
    RunPostedCallbacks();
    simulator->Open();
    RunPostedCallbacks();

    ASSERT_GE(log->GetRowCount(), 2);
    // Plane tiles count from 1, planes from 0: tile 1 is plane 0 and tile 2 is plane 1. Action
    // tile 8 is the climb to level 1 that both tasks want.
    log->GetRow(0)->AddPlaneTile(1);
    log->GetRow(0)->SetActionTile(8);
    log->GetRow(1)->AddPlaneTile(2);
    log->GetRow(1)->SetActionTile(8);
    log->ResetButtons();
    log->UnlockEditing();
    Frame("schedule-before-flight");

    // Five pixels in from the button's corner, so the show starts by a real click rather than a
    // direct call.
    Click(AFlightLog::FlyButtonAt(AQAFlightLog::kLeft) + XPoint(5, 5));
    RunPostedCallbacks();
    ASSERT_EQ(game_.GetState(), AirGame::kPlayingShow);
    EXPECT_FALSE(schedule->IsDragEnabled());
    EXPECT_TRUE(simulator->IsActive());
    bool ended = false;
    // Stops at the first recorded end, or after 80 ticks, so a show that never ends fails the
    // assertion below instead of hanging.
    for (int32_t i = 0; i < 80 && !ended; ++i) {
        game_.Fire();
        ended = !owner_.Named("ended").empty();
    }
    ASSERT_TRUE(ended);
    // Comparing the whole list also proves that the end was reported once only, and as solved.
    EXPECT_EQ(owner_.Named("ended"), (std::vector<airtest::Call>{{"ended", 1}}));
    EXPECT_EQ(log->GetRow(0)->GetTray().GetMark(), AGameCommand::kFlown);
    EXPECT_EQ(log->GetRow(1)->GetTray().GetMark(), AGameCommand::kFlown);
    // Both planes end at level 1, so they share y 98 and stand 44 pixels apart in x.
    EXPECT_EQ(simulator->GetPlane(0)->GetPosition(), XPoint(554, 98));
    EXPECT_EQ(simulator->GetPlane(1)->GetPosition(), XPoint(598, 98));
    EXPECT_EQ(simulator->GetCommandCounter()->GetValue(), 2) << "blank rows fly nothing";
    EXPECT_EQ(schedule->GetRow(0)->GetTray().GetSpriteID(), ATaskRow::kFrames[0][2])
        << "the first task is done";
    Frame("schedule-flight-end");

    // Closed in the reverse of the opening order, and the callbacks run while the scene still
    // exists.
    simulator->Close();
    log->Close();
    schedule->Close();
    RunPostedCallbacks();
}

} // namespace
