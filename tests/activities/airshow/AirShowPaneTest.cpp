/*
 * Drives a real Air Show pane from its opening through challenge and explore mode and checks the
 * scene, dialogs and problem settings that each step leaves. The fixture's pane records its media
 * and sounds in log_ instead of playing them, so the introduction ends only when a test delivers
 * its done command. Mode changes are checked after RunPostedCallbacks, because part of the work
 * runs as posted callbacks. Helpers such as OpenInChallenge and OpenInExplore bring a fresh pane
 * to a known mode, and the tests then read its session, fleet, scene buttons and dialogs.
 */
#include "activities/airshow/AirShowPane.h"

#include "activities/airshow/dialogs/AHangarDialog.h"
#include "activities/airshow/log/AQAFlightLog.h"
#include "activities/airshow/planes/FuelGauge.h"
#include "activities/airshow/planes/PlaneAnimation.h"
#include "activities/airshow/problems/AirShowProblem.h"
#include "activities/airshow/problems/AirShowProblemTable.h"
#include "activities/airshow/scene/ALighthouse.h"
#include "activities/airshow/scene/ARecordingIndicator.h"
#include "activities/airshow/scene/AirButton.h"
#include "activities/airshow/schedule/AScheduleBoard.h"
#include "activities/airshow/schedule/AScheduleDialog.h"
#include "activities/airshow/simulator/ASimulator.h"
#include "framework/core/CUserPrefs.h"
#include "game/FWAmbientAnimMgr.h"
#include "tests/activities/airshow/AirShowPaneTestSupport.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

using namespace airpanetest;

namespace {

using Pane = AirShowPane;

class AirShowPaneTest : public AirShowScene {};

TEST_F(AirShowPaneTest, TheModuleNamesItself) {
    TestAirShowModule *module = OpenAirShow();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(std::string(module->GetName().CStr()), "AirShow");
    EXPECT_EQ(module->GetModuleId(), FFarwindApp::kAirShowModule);
    ASSERT_NE(module->GetPane(), nullptr);
}

// The introduction's done command stays undelivered here, so the pane is seen after its start but
// before any mode is entered. The positions, orders and counts are exact values, so moving a scene
// element means changing them here too.
TEST_F(AirShowPaneTest, InitializeBuildsTheSceneBeforeAnyMode) {
    AirShowPane *pane = OpenPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetSession().mode, Pane::kNoMode);
    ASSERT_NE(pane->GetGame(), nullptr);
    struct Expected {
        int32_t command;
        XPoint at;
        int32_t state;
        int32_t order;
    };
    // These eight buttons exist from the start, and those not yet usable are hidden or dimmed
    // rather than absent. The challenge button is already latched although the mode is still
    // kNoMode.
    const Expected buttons[] = {
        {Pane::kExit, {1, 428}, FWButton::kNormal, 5000},
        {Pane::kChallengeMode, {4, 338}, FWButton::kLatched, 5000},
        {Pane::kExploreMode, {4, 314}, FWButton::kNormal, 5000},
        {Pane::kHelp, {4, 293}, FWButton::kHidden, 5000},
        {Pane::kGrowSlide, {3, 401}, FWButton::kHidden, 5000},
        {Pane::kHangar, {247, 214}, FWButton::kDimmed, 1172},
        {Pane::kPlay, {214, 454}, FWButton::kHidden, 3},
        {Pane::kStop, {182, 454}, FWButton::kHidden, 3},
    };
    for (const Expected &e : buttons) {
        SCOPED_TRACE(e.command);
        FWButton *button = pane->GetButton(e.command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetPosition(), e.at);
        EXPECT_EQ(button->GetState(), e.state);
        EXPECT_EQ(button->GetOrder(), e.order);
    }
    // No planes, explore buttons or next button before a mode.
    for (int32_t command : {Pane::kNext, Pane::kNewShow, Pane::kOpenShow, Pane::kSaveShow,
                            Pane::kSampleShow, Pane::kFlightLog, Pane::kRefuel}) {
        // Null means the button has not been built, which differs from the kHidden state above: a
        // caller has to check the pointer before a mode is entered.
        EXPECT_EQ(pane->GetButton(command), nullptr) << command;
    }
    EXPECT_EQ(pane->GetFleet().GetPlane(0), nullptr);
    ASSERT_NE(pane->GetSceneButtons().GetLighthouse(), nullptr);
    EXPECT_EQ(pane->GetSceneButtons().GetLighthouse()->GetPosition(), XPoint(141, 220));
    // The beam sits 5 right of and 26 below the lighthouse's own position (141 + 5, 220 + 26) and
    // has an order one lower, so the two have to be moved together.
    EXPECT_EQ(pane->GetSceneButtons().GetLighthouse()->GetBeamSprite().GetPosition(),
              XPoint(146, 246));
    EXPECT_EQ(pane->GetSceneButtons().GetLighthouse()->GetOrder(), 1172);
    EXPECT_EQ(pane->GetSceneButtons().GetLighthouse()->GetBeamSprite().GetOrder(), 1171);
    EXPECT_FALSE(pane->GetSceneButtons().GetLighthouse()->IsLit());
    ASSERT_NE(pane->GetSceneButtons().GetChallengeSign(), nullptr);
    EXPECT_EQ(pane->GetSceneButtons().GetChallengeSign()->GetPosition(), XPoint(3, 362));
    // Tips: exit, grow slide, challenge, explore, help, play, stop and the hangar.
    ASSERT_NE(pane->GetToolTips(), nullptr);
    EXPECT_EQ(pane->GetToolTips()->GetTipCount(), 8);
    EXPECT_EQ(pane->GetAmbientManager()->GetEntryCount(), 6);
}

TEST_F(AirShowPaneTest, TheFirstVisitPlaysTheFullIntroductionALaterOneAShortSound) {
    log_.visits = 1;
    ASSERT_NE(OpenPane(), nullptr);
    EXPECT_EQ(log_.media, (std::vector<Played>{{Pane::kFirstVisitIntro, Pane::kIntroDone}}));
    EXPECT_TRUE(log_.introSounds.empty());

    // Installing the island replaces the Air Show module, so the next OpenPane builds a new pane
    // instead of finding the old one.
    OpenIsland();
    // Assigning in place keeps the log's address, which the panes hold, and drops the done command
    // still pending from the first visit. It also puts visits back to 1, so the count must be set
    // after this line.
    log_ = PaneLog();
    log_.visits = 2;
    ASSERT_NE(OpenPane(), nullptr);
    EXPECT_TRUE(log_.media.empty());
    ASSERT_EQ(log_.introSounds.size(), 1u);
    // Any of three consecutive sound ids is accepted, so the test does not depend on which one the
    // pane picks.
    EXPECT_GE(log_.introSounds[0].id, 690000);
    EXPECT_LE(log_.introSounds[0].id, 690002);
    EXPECT_EQ(log_.introSounds[0].done, Pane::kIntroDone);
}

TEST_F(AirShowPaneTest, WithoutTheLaterVisitSoundThePaneWaitsInModeZeroForAButton) {
    log_.visits = 2;
    // Must be set before OpenPane, since the pane's start has already run when that returns.
    log_.hasIntroSound = false;
    AirShowPane *pane = OpenPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(log_.introSounds.empty());
    EXPECT_TRUE(log_.pending.empty());
    // With no sound there is no done command to wait for; running the posted work shows that
    // nothing else moves the pane into a mode.
    RunPostedCallbacks();
    EXPECT_EQ(pane->GetSession().mode, Pane::kNoMode);
    pane->HandleCommand(Pane::kChallengeMode, nullptr);
    RunPostedCallbacks();
    EXPECT_EQ(pane->GetSession().mode, Pane::kChallenge);
    EXPECT_NE(pane->GetDialogs().GetSchedule(), nullptr);
}

TEST_F(AirShowPaneTest, TheIntroductionsEndEntersChallengeModeAndOpensTheSchedule) {
    AirShowPane *pane = OpenInChallenge();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetSession().mode, Pane::kChallenge);
    ASSERT_NE(pane->GetProblemManager(), nullptr);
    // The pane handed the manager the Air Show's store keys and level table.
    const ProblemActivity &activity = pane->GetProblemManager()->GetActivity();
    EXPECT_EQ(activity.storeIndex, CUserPrefs::kAirShow);
    EXPECT_EQ(activity.makeLevelTable, &AirShowProblemTable::Make);
    // An unscored problem gives kind 1; a scored one gives 2, as the settings test below shows.
    EXPECT_EQ(pane->GetSession().settings.kind, 1);
    EXPECT_TRUE(pane->GetSceneButtons().GetChallengeSign()->IsVisible());
    EXPECT_EQ(pane->GetButton(Pane::kGrowSlide)->GetState(), FWButton::kNormal);
    EXPECT_EQ(pane->GetButton(Pane::kHangar)->GetState(), FWButton::kDimmed);
    // 20521 opened the three dialogs; the schedule lists the problem's one task.
    ASSERT_NE(pane->GetDialogs().GetSchedule(), nullptr);
    ASSERT_NE(pane->GetDialogs().GetFlightLog(), nullptr);
    ASSERT_NE(pane->GetDialogs().GetSimulator(), nullptr);
    EXPECT_NE(dynamic_cast<AQAFlightLog *>(pane->GetDialogs().GetFlightLog()), nullptr);
    // The problem manager orders a level's problems at random, but the fixture gives both problems
    // of the first level the same single task, so the count is 1 whichever comes up.
    EXPECT_EQ(pane->GetDialogs().GetSchedule()->GetRowCount(), 1);
    EXPECT_FALSE(pane->GetSceneButtons().GetLighthouse()->IsVisible());
}

TEST_F(AirShowPaneTest, ExplorePressedDuringTheIntroductionKeepsTheScheduleShut) {
    AirShowPane *pane = OpenPane();
    ASSERT_NE(pane, nullptr);
    // The press on the explore button marks the introduction as interrupted.
    FWButton *explore = pane->GetButton(Pane::kExploreMode);
    XRect bounds;
    explore->GetBounds(bounds);
    ASSERT_FALSE(bounds.IsEmpty());
    XEvent press;
    // Aims at the middle of the button, which lies inside it only when the bounds are not empty,
    // hence the assertion above.
    press.SetWhere(XPoint(bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2));
    pane->HandleMouseDown(press);
    // Releases the mouse at (639, 479), far from the explore button at (4, 314), so the test sends
    // the explore command itself below.
    EndPress();
    EXPECT_TRUE(pane->GetSession().introInterrupted != 0);
    pane->HandleCommand(Pane::kExploreMode, nullptr);
    RunPostedCallbacks();
    EXPECT_EQ(pane->GetSession().mode, Pane::kExplore);
    // The introduction's end arrives: challenge mode, but no schedule.
    pane->OnMediaDone(Pane::kIntroDone);
    RunPostedCallbacks();
    EXPECT_EQ(pane->GetDialogs().GetSchedule(), nullptr);
    // The introduction's end uses up the mark, so it does not linger in the session after the one
    // opening it held back.
    EXPECT_FALSE(pane->GetSession().introInterrupted != 0);
}

TEST_F(AirShowPaneTest, SetUpProblemReadsTheSettingsFromTheProblem) {
    AirShowPane *pane = OpenInChallenge();
    ASSERT_NE(pane, nullptr);
    struct Case {
        const char *name;
        ProblemText text;
        AirShowPane::ProblemSettings settings;
    };
    // Starts from the default text (unscored, fuel 10 and level 0 for all six planes, no show)
    // with one task, and lets each case change a single field, so a differing setting can be
    // traced to that field.
    auto with = [](auto change) {
        ProblemText text;
        text.tasks = {TaskRow(0, 1, -1)};
        change(text);
        return text;
    };
    // One plane is enough to set a flag: "short" lowers only plane 3 from 10 to 9 fuel, and
    // "aloft" starts only plane 5 at level 2.
    const Case cases[] = {
        {"plain", with([](ProblemText &) {}), {1, 0, 0, 0, 0, 0, 0}},
        {"scored", with([](ProblemText &t) { t.scored = true; }), {2, 0, 0, 0, 0, 0, 0}},
        {"fuel", with([](ProblemText &t) { t.usesFuel = true; }), {1, 1, 0, 0, 0, 0, 0}},
        {"short", with([](ProblemText &t) { t.fuel[3] = 9; }), {1, 0, 1, 0, 0, 0, 0}},
        {"aloft", with([](ProblemText &t) { t.levels[5] = 2; }), {1, 0, 0, 1, 0, 0, 0}},
        {"show", with([](ProblemText &t) { t.showId = 691002; }), {1, 0, 0, 0, 0, 0, 691002}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AirShowProblem problem;
        problem.Parse(CTextBuffer(c.text.Text().c_str()));
        // The same pane takes all the cases in turn, so old settings must be overwritten: after
        // "scored" leaves kind 2, "fuel" expects 1 again.
        pane->SetUpProblem(&problem);
        const AirShowPane::ProblemSettings &s = pane->GetSession().settings;
        EXPECT_EQ(s.kind, c.settings.kind);
        EXPECT_EQ(s.fuelLimited, c.settings.fuelLimited);
        EXPECT_EQ(s.someShortOfFuel, c.settings.someShortOfFuel);
        EXPECT_EQ(s.someInTheAir, c.settings.someInTheAir);
        EXPECT_EQ(s.solved, 0);
        EXPECT_EQ(s.showId, c.settings.showId);
        // No case changes the show length, so the game gets the default 4 from the problem text
        // each time.
        EXPECT_EQ(pane->GetGame()->GetShowLength(), 4);
    }
    // No problem: everything stays.
    pane->SetUpProblem(nullptr);
    // The id left by the "show" case, which therefore has to stay last in the table.
    EXPECT_EQ(pane->GetSession().settings.showId, 691002);
}

// OpenInExplore discards the introduction's pending done command, so its end cannot pull the pane
// into challenge mode during these checks.
TEST_F(AirShowPaneTest, ExploreModeBuildsThePlanesAndTheExploreButtons) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetSession().mode, Pane::kExplore);
    EXPECT_EQ(pane->GetProblemManager(), nullptr);
    EXPECT_FALSE(pane->GetSceneButtons().GetChallengeSign()->IsVisible());
    EXPECT_EQ(pane->GetButton(Pane::kHelp)->GetState(), FWButton::kNormal);
    EXPECT_EQ(pane->GetButton(Pane::kGrowSlide)->GetState(), FWButton::kHidden);
    EXPECT_EQ(pane->GetButton(Pane::kHangar)->GetState(), FWButton::kNormal);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(pane->GetFleet().GetPlane(i), nullptr);
        EXPECT_EQ(pane->GetFleet().GetPlaneButton(i)->GetState(), FWButton::kNormal);
        // The plane buttons run left to right 49 apart, from x 348 for plane 0 to 593 for plane 5.
        EXPECT_EQ(pane->GetFleet().GetPlaneButton(i)->GetPosition(), XPoint(348 + 49 * i, 339));
        EXPECT_TRUE(pane->GetFleet().GetFuelGauge(i)->IsVisible());
        EXPECT_EQ(pane->GetFleet().GetFuelGauge(i)->GetOrder(), 5000);
    }
    EXPECT_EQ(pane->GetFleet().GetPlane(0)->GetPlace(), XPoint(400, 284));
    EXPECT_EQ(pane->GetFleet().GetPlane(5)->GetPlace(), XPoint(540, 274));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pane->GetFleet().GetLevelButton(i)->GetState(), FWButton::kHidden);
        // Level buttons stack upwards: button 0 is at y 459 and button 3 at 459 - 63 = 396.
        EXPECT_EQ(pane->GetFleet().GetLevelButton(i)->GetPosition(), XPoint(318, 459 - 21 * i));
    }
    EXPECT_EQ(pane->GetFleet().GetTrickButton(4)->GetPosition(), XPoint(467, 425));
    // The refuel button waits, as the level and trick buttons do, for a plane to be picked.
    EXPECT_EQ(pane->GetFleet().GetRefuelButton()->GetState(), FWButton::kHidden);
    for (int32_t command :
         {Pane::kNewShow, Pane::kOpenShow, Pane::kSaveShow, Pane::kSampleShow, Pane::kFlightLog}) {
        // These five were null before any mode; entering explore mode builds them.
        ASSERT_NE(pane->GetButton(command), nullptr) << command;
        EXPECT_EQ(pane->GetButton(command)->GetOrder(), 3) << command;
    }
    ASSERT_NE(pane->GetSceneButtons().GetRecordingIndicator(), nullptr);
    EXPECT_EQ(pane->GetSceneButtons().GetRecordingIndicator()->GetPosition(), XPoint(179, 442));
    ASSERT_NE(pane->GetFleet().GetScheduleBoard(), nullptr);
    EXPECT_EQ(pane->GetFleet().GetScheduleBoard()->GetRowCount(), 6);
    // Back to challenge: the explore scene goes.
    pane->HandleCommand(Pane::kChallengeMode, nullptr);
    RunPostedCallbacks();
    EXPECT_EQ(pane->GetSession().mode, Pane::kChallenge);
    // The planes and explore buttons are removed rather than hidden, so pointers fetched in
    // explore mode must not be kept across a mode change.
    EXPECT_EQ(pane->GetFleet().GetPlane(0), nullptr);
    EXPECT_EQ(pane->GetButton(Pane::kNewShow), nullptr);
    EXPECT_EQ(pane->GetSceneButtons().GetRecordingIndicator(), nullptr);
}

// Leaves while the schedule is still open, then runs the posted callbacks with the pane already
// replaced, so work still queued must cope with its absence. Reaching the last check without a
// crash is part of the test.
TEST_F(AirShowPaneTest, LeavingWithOpenDialogsDeletesThemWithThePane) {
    ASSERT_NE(OpenInChallenge(), nullptr);
    EXPECT_NE(CurrentPane()->GetDialogs().GetSchedule(), nullptr);
    OpenIsland();
    RunPostedCallbacks();
    EXPECT_EQ(XApplication::GetCurrentModule()->GetModuleId(), FFarwindApp::kIslandModule);
}

} // namespace
