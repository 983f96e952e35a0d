// The services the engine, the planes and the dialogs call on the Air Show pane, and the pane's
// small controls.

#include "activities/airshow/AirShowPane.h"
#include "activities/airshow/files/ShowFile.h"
#include "activities/airshow/log/AFlightLog.h"
#include "activities/airshow/planes/FuelGauge.h"
#include "activities/airshow/planes/PlaneButton.h"
#include "activities/airshow/scene/ALighthouse.h"
#include "activities/airshow/scene/ARecordingIndicator.h"
#include "activities/airshow/scene/AirButton.h"
#include "activities/airshow/schedule/AScheduleBoard.h"
#include "activities/airshow/schedule/AScheduleDialog.h"
#include "activities/airshow/schedule/AScheduleTextTray.h"
#include "activities/airshow/schedule/ATask.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "activities/services/files/FileDialogRunners.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XFileSpec.h"
#include "framework/media/XPixelMap.h"
#include "game/FWAmbientAnimMgr.h"
#include "platform/Clock.h"
#include "tests/activities/airshow/AirShowPaneTestSupport.h"
#include "tests/framework/display/LayerTestSupport.h"
#include "tests/framework/media/PixelMapTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace airpanetest;

namespace {

using Pane = AirShowPane;

// Drives an open Air Show pane the way the engine, the planes and the dialogs do, by calling its
// services directly, and checks the button states, sprites, queues and files that result. The
// helpers give the tests mouse clicks, a search of the heard commands, a show of one flown command
// and the show folder as a standard path. The base scene's log_ ties it together: it collects
// commands, media, delays and file failures, and its save and open hooks hand the pane a stream.
// Entries pile up until a test clears them, and posted commands reach the log only after
// RunPostedCallbacks.
class AirShowPaneServicesTest : public AirShowScene {
protected:
    // Presses and releases at the middle of the animation's bounds, with the host's cursor moved
    // there first so that it agrees with the events. The posted callbacks run last, so a command
    // the button posts is in the log on return. A failed assertion in here leaves only this
    // helper, not the calling test.
    void Click(XAnimation &animation) {
        XRect bounds;
        animation.GetBounds(bounds);
        ASSERT_FALSE(bounds.IsEmpty());
        const XPoint p(bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2);
        host_.SetMousePosition(p.x, p.y);
        window_.MouseDown(layertest::MouseEvent(platform::WM_LBUTTONDOWN, p));
        window_.MouseUp(layertest::MouseEvent(platform::WM_LBUTTONUP, p));
        RunPostedCallbacks();
    }
    // Searches the whole log, not just its newest entry. A command heard once stays heard until
    // log_.commands is cleared, so a check that something was not heard must come before any
    // legitimate use of that command, or after a clear.
    bool Heard(int32_t command) const {
        return std::find(log_.commands.begin(), log_.commands.end(), command) !=
               log_.commands.end();
    }
    // Plane 0 takes a climb to level 1 through its buttons, and the engine takes it.
    void FlyOneCommand(AirShowPane &pane) {
        // The latch is set directly rather than by a click, since the level command goes to the
        // plane that is latched. The single Fire on the game then lets the engine take the queued
        // command; without it the command would only wait in the queue.
        pane.GetFleet().GetPlaneButton(0)->SetState(FWButton::kLatched, true);
        pane.HandleCommand(Pane::kLevelButton + 1, nullptr);
        pane.GetGame()->Fire();
    }
    // Turns the pane's own folder spec into a standard path, so that tests can add, remove or cut
    // files in the very folder the pane looks at.
    std::filesystem::path ShowFolder(AirShowPane &pane) const {
        return std::filesystem::path(pane.GetShowFiles().GetFolder().GetPath().CStr());
    }
};

TEST_F(AirShowPaneServicesTest, SayEventQueuesTheNameTheEventAndItsDetail) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    struct Case {
        int32_t event;
        int32_t plane;
        int32_t value;
        std::deque<int32_t> said;
    };
    // The name's id is 690034 plus the plane, so plane 2 gives 690036 and plane 5 gives 690039.
    // The event's own id follows, then a detail picked by event and value. Some events have no
    // detail, and the last two rows expect the event alone, without a name, even though a plane is
    // passed.
    const Case cases[] = {
        {690055, 2, 4, {690036, 690055, 690048, 690056}},
        {690054, 0, 0, {690034, 690054, 690040}},
        {690054, 1, 2, {690035, 690054, 690098}},
        {690062, 3, 1, {690037, 690062, 690097}},
        {690057, 4, 3, {690038, 690057, 690091}},
        {690053, 5, 0, {690039, 690053}},
        {690058, 1, 0, {690035, 690058}},
        {690056, 1, 3, {690056}},
        {690150, 0, 0, {690150}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event);
        // SayEvent adds to the speech queue, so the row before has to be cleared out for the queue
        // to be compared as a whole.
        pane->StopSpeech(0);
        pane->GetGameReports().SayEvent(c.event, c.plane, c.value);
        EXPECT_EQ(pane->GetSpeech().GetQueue(), c.said);
    }
}

TEST_F(AirShowPaneServicesTest, TheTimerSaysOneSoundAtATimeAndAPressEmptiesTheQueue) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    pane->GetGameReports().SayEvent(690055, 2, 4);
    EXPECT_TRUE(pane->GetGameReports().IsSpeaking());
    // Each Fire takes one id off the front. The sentence starts as four ids; the first Fire
    // removes the name 690036 and leaves three, the second removes 690055 and leaves two.
    pane->Fire();
    EXPECT_EQ(pane->GetSpeech().GetQueue(), (std::deque<int32_t>{690055, 690048, 690056}));
    pane->Fire();
    EXPECT_EQ(pane->GetSpeech().GetQueue().size(), 2u);
    // A press anywhere stops the sentence.
    XEvent press;
    press.SetWhere(XPoint(600, 20));
    pane->HandleMouseDown(press);
    EXPECT_TRUE(pane->GetSpeech().GetQueue().empty());
    EXPECT_FALSE(pane->GetGameReports().IsSpeaking());
}

TEST_F(AirShowPaneServicesTest, ADisabledPlaneOrActionButtonSwallowsThePress) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    PlaneButton *plane = pane->GetFleet().GetPlaneButton(2);
    // Disabling leaves the button drawn as normal, so the state cannot tell whether a press was
    // refused. The missing command is what shows it, and the same click after enabling proves that
    // the spot was right.
    plane->SetEnabled(false);
    Click(*plane);
    EXPECT_FALSE(Heard(Pane::kPlaneButton + 2));
    EXPECT_EQ(plane->GetState(), FWButton::kNormal);
    plane->SetEnabled(true);
    Click(*plane);
    EXPECT_TRUE(Heard(Pane::kPlaneButton + 2));
    EXPECT_TRUE(plane->IsLatched());
    // The plane picked, the action buttons show; a disabled one takes no press.
    AirButton *trick = pane->GetFleet().GetTrickButton(4);
    // The trick button must really be showing here. A hidden one would send no command either, and
    // the check below would then pass without testing the disabled flag.
    ASSERT_EQ(trick->GetState(), FWButton::kNormal);
    trick->SetEnabled(false);
    Click(*trick);
    EXPECT_FALSE(Heard(Pane::kTrickButton + 4));
}

TEST_F(AirShowPaneServicesTest, SetEnabledBringsAShownButtonBackToNormal) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    PlaneButton *plane = pane->GetFleet().GetPlaneButton(0);
    AirButton *level = pane->GetFleet().GetLevelButton(1);
    struct Case {
        int32_t before;
        int32_t planeAfter;
        int32_t actionAfter;
    };
    // Enabling never reveals a hidden button. The two kinds differ in the latched row only: a
    // plane button keeps its latch, because that marks the picked plane, while an action button
    // drops back to normal.
    const Case cases[] = {
        {FWButton::kHidden, FWButton::kHidden, FWButton::kHidden},
        {FWButton::kDimmed, FWButton::kNormal, FWButton::kNormal},
        {FWButton::kLatched, FWButton::kLatched, FWButton::kNormal},
        {FWButton::kPressed, FWButton::kNormal, FWButton::kNormal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        // Both buttons are put back to the row's starting state, because the enabling in the row
        // before may have changed them.
        plane->SetState(c.before, true);
        level->SetState(c.before, true);
        plane->SetEnabled(true);
        level->SetEnabled(true);
        EXPECT_EQ(plane->GetState(), c.planeAfter);
        EXPECT_EQ(level->GetState(), c.actionAfter);
    }
}

TEST_F(AirShowPaneServicesTest, TheLighthouseBlinksTheHoldersBeamAndRestsDark) {
    AirShowPane *pane = OpenPane();
    ASSERT_NE(pane, nullptr);
    ALighthouse &lighthouse = *pane->GetSceneButtons().GetLighthouse();
    EXPECT_TRUE(lighthouse.IsSuspended());
    EXPECT_EQ(lighthouse.GetSpriteID(), 600121);
    // This event starts the blinking: the lighthouse leaves its suspended state and shows the lit
    // sprite at once, before its first Fire.
    pane->GetGameReports().OnPlaneEvent(5, 8, 3, 0);
    EXPECT_FALSE(lighthouse.IsSuspended());
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        // The sprites are checked before each Fire, so steps 0 and 2 are lit and steps 1 and 3
        // dark. The beam has its own sprite, which must go to 0 whenever the lamp is dark. The
        // fourth Fire moves on to what would be a lit step, so the dark sprites after the engine's
        // signal come from the signal and not from the blinking.
        const bool lit = step % 2 == 0;
        EXPECT_EQ(lighthouse.GetSpriteID(), lit ? 600122 : 600121);
        EXPECT_EQ(lighthouse.GetBeamSprite().GetSpriteID(), lit ? 600118 : 0);
        lighthouse.Fire();
    }
    pane->GetGameReports().OnEngineSignal(8, 6);
    EXPECT_TRUE(lighthouse.IsSuspended());
    EXPECT_EQ(lighthouse.GetSpriteID(), 600121);
    EXPECT_EQ(lighthouse.GetBeamSprite().GetSpriteID(), 0);
}

TEST_F(AirShowPaneServicesTest, AFullRecordingIndicatorStaysOffUntilCleared) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    ARecordingIndicator &indicator = *pane->GetSceneButtons().GetRecordingIndicator();
    EXPECT_EQ(indicator.GetSpriteID(), 600336);
    // Opening the pane may have played media of its own; clearing the list lets the full
    // schedule's sound be compared as the only entry.
    log_.media.clear();
    pane->SetScheduleFull(1);
    EXPECT_EQ(log_.media, (std::vector<Played>{{Pane::kScheduleFullMedia, kNone}}));
    pane->SetScheduleFull(1); // already full: said once
    EXPECT_EQ(log_.media.size(), 1u);
    // With playback state 1 the indicator would show 600336, as it does once the full mark is
    // cleared below. While the mark is set it has to stay at 600335.
    pane->GetSceneButtons().SetPlaybackButtons(1);
    EXPECT_EQ(indicator.GetSpriteID(), 600335);
    EXPECT_TRUE(indicator.IsFull());
    pane->SetScheduleFull(0);
    EXPECT_EQ(indicator.GetSpriteID(), 600336);
    // Now the schedule is not full, so 600335 here comes from playback state 2 alone. The sprite
    // depends on both the full mark and the playback state.
    pane->GetSceneButtons().SetPlaybackButtons(2);
    EXPECT_EQ(indicator.GetSpriteID(), 600335);
}

TEST_F(AirShowPaneServicesTest, TheEnginesSignalsLightTheButtons) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    FlyOneCommand(*pane);
    // Signal 7 carries the flight's running state in its second argument: 0 latches Play and dims
    // the Hangar button, 1 brings both back to normal.
    pane->GetGameReports().OnEngineSignal(7, 0);
    EXPECT_EQ(pane->GetButton(Pane::kPlay)->GetState(), FWButton::kLatched);
    EXPECT_EQ(pane->GetButton(Pane::kStop)->GetState(), FWButton::kNormal);
    EXPECT_EQ(pane->GetButton(Pane::kHangar)->GetState(), FWButton::kDimmed);
    pane->GetGameReports().OnEngineSignal(7, 1);
    EXPECT_EQ(pane->GetButton(Pane::kPlay)->GetState(), FWButton::kNormal);
    EXPECT_EQ(pane->GetButton(Pane::kHangar)->GetState(), FWButton::kNormal);

    // A held button looks latched but is disabled, so it shows its plane as picked while refusing
    // presses. Hiding works on it all the same, with no need to enable it first.
    pane->GetGameReports().HoldPlaneButton(3);
    EXPECT_EQ(pane->GetFleet().GetPlaneButton(3)->GetState(), FWButton::kLatched);
    EXPECT_FALSE(pane->GetFleet().GetPlaneButton(3)->IsEnabled());
    pane->GetGameReports().HidePlaneButton(3);
    EXPECT_EQ(pane->GetFleet().GetPlaneButton(3)->GetState(), FWButton::kHidden);
    struct Case {
        uint32_t kind;
        int32_t value;
        FWButton *button;
    };
    // The kind selects the group of buttons and the value is the index within it: kind 2 with
    // value 3 is level button 3, kind 9 with value 7 is trick button 7. Refuel has a single
    // button, so its value is 0.
    const Case cases[] = {{2, 3, pane->GetFleet().GetLevelButton(3)},
                          {9, 7, pane->GetFleet().GetTrickButton(7)},
                          {4, 0, pane->GetFleet().GetRefuelButton()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        pane->GetGameReports().PressCommandButton(c.kind, c.value);
        EXPECT_EQ(c.button->GetState(), FWButton::kPressed);
        pane->GetGameReports().HideCommandButton(c.kind, c.value);
        EXPECT_EQ(c.button->GetState(), FWButton::kHidden);
    }
    // Other kinds and planes out of range change nothing.
    pane->GetGameReports().PressCommandButton(0, 0);
    // Planes run from 0 to 5, so 6 and -1 lie just past either end. The calls have to return
    // without touching a button.
    pane->GetGameReports().HoldPlaneButton(6);
    pane->GetGameReports().HidePlaneButton(-1);
}

TEST_F(AirShowPaneServicesTest, APlaneRunningDryInExploreMarksItsTaskAndCommandCutShort) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    FlyOneCommand(*pane);
    // The dry event marks the last command taken and its task, so there must be one of each before
    // it is sent.
    ASSERT_EQ(pane->GetGame()->GetTaken(), 1);
    // One report has four effects: kind 3 on the task's badge, status 3 on the command, a flashing
    // gauge and a spoken sentence. The sentence is plane 0's name, 690034, and the event 690053,
    // which has no detail.
    pane->GetGameReports().OnPlaneEvent(7, 0, 0, 0);
    EXPECT_EQ(pane->GetGame()->GetTaskList()->GetTask(0)->GetBadgeKind(), 3);
    EXPECT_EQ(pane->GetGame()->GetQueue().GetLastTaken()->GetStatus(), 3);
    EXPECT_TRUE(pane->GetFleet().GetFuelGauge(0)->IsFlashing());
    EXPECT_EQ(pane->GetSpeech().GetQueue(), (std::deque<int32_t>{690034, 690053}));
}

TEST_F(AirShowPaneServicesTest, APlaneRunningDryInAChallengeMarksNothing) {
    AirShowPane *pane = OpenInChallenge();
    ASSERT_NE(pane, nullptr);
    pane->HandleCommand(Pane::kShowOnScene, nullptr); // the scene's planes
    ATaskList *tasks = pane->GetGame()->GetTaskList();
    ASSERT_NE(tasks, nullptr);
    // The same event as in explore. Kind 3 is the badge it gives there, so no task of the
    // challenge may carry it afterwards.
    pane->GetGameReports().OnPlaneEvent(7, 0, 0, 0);
    for (int32_t i = 0; i < tasks->GetCount(); ++i) {
        EXPECT_NE(tasks->GetTask(i)->GetBadgeKind(), 3);
    }
}

TEST_F(AirShowPaneServicesTest, TheFuelEventSetsTheGauge) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    // The second argument is the plane and the third the fuel, so plane 4's gauge goes to 7. Event
    // 11 makes the same gauge flash.
    pane->GetGameReports().OnPlaneEvent(6, 4, 7, 0);
    EXPECT_EQ(pane->GetFleet().GetFuelGauge(4)->GetFuel(), 7);
    pane->GetGameReports().OnPlaneEvent(11, 4, 0, 0);
    EXPECT_TRUE(pane->GetFleet().GetFuelGauge(4)->IsFlashing());
}

TEST_F(AirShowPaneServicesTest, TheEndOfAChallengeFlightPlaysItsOutcome) {
    struct Case {
        bool scored;
        bool solved;
        Played media;
    };
    // A solved flight has its own media and follow-up command. For a failed one the problem's
    // scored flag picks between two media, which share the follow-up kFailedDone.
    const Case cases[] = {
        {false, false, {Pane::kFailedKind1, Pane::kFailedDone}},
        {true, false, {Pane::kFailedKind2, Pane::kFailedDone}},
        {false, true, {Pane::kSolvedMedia, Pane::kSolvedDone}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scored * 2 + c.solved);
        ProblemText problem;
        problem.scored = c.scored;
        problem.tasks = {TaskRow(0, 1, -1)};
        // The problem has to be in place before the challenge is opened, since opening is what
        // loads it.
        PutFirstLevel(problem);
        log_ = PaneLog();
        AirShowPane *pane = OpenInChallenge();
        ASSERT_NE(pane, nullptr);
        log_.media.clear();
        // Dragging starts switched off so that the check below means something: a failed flight
        // must switch it on again for another try, while a solved one leaves it off.
        pane->GetDialogs().GetSchedule()->DisableDrag();
        pane->GetGameReports().OnFlightEnded(c.solved);
        EXPECT_TRUE(pane->GetGame()->IsSuspended());
        EXPECT_EQ(log_.media, (std::vector<Played>{c.media}));
        EXPECT_EQ(pane->GetSession().settings.solved, c.solved ? 1 : 0);
        EXPECT_EQ(pane->GetDialogs().GetSchedule()->IsDragEnabled(), !c.solved);
        if (!c.solved) {
            EXPECT_EQ(pane->GetButton(Pane::kHelp)->GetState(), FWButton::kNormal);
        }
        // Leaves the pane for the island, so that the next row opens the challenge afresh with its
        // own problem.
        OpenIsland();
    }
}

TEST_F(AirShowPaneServicesTest, TheEndOfAReplayWaitsHalfASecondAndGoesOn) {
    AirShowPane *pane = OpenInChallenge();
    ASSERT_NE(pane, nullptr);
    pane->HandleCommand(Pane::kShowOnScene, nullptr);
    ASSERT_NE(pane->GetFleet().GetPlane(0), nullptr);
    // Only the commands are cleared, so that the first one left is the one the replay's end
    // causes. The delays are compared from the start of the test: 500 is the half second after the
    // replay, and 1000 follows it.
    log_.commands.clear();
    pane->GetGameReports().OnPlaybackEnded();
    EXPECT_EQ(log_.delays, (std::vector<int32_t>{500, 1000}));
    EXPECT_EQ(log_.commands.front(), Pane::kNext);
    EXPECT_EQ(pane->GetFleet().GetPlane(0), nullptr);
}

TEST_F(AirShowPaneServicesTest, SaveAndOpenButtonsFollowTheAdultSettingAndTheFolder) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    FWButton *save = pane->GetButton(Pane::kSaveShow);
    FWButton *open = pane->GetButton(Pane::kOpenShow);
    struct Case {
        bool allowed;
        bool tasks;
        bool file;
        int32_t saveState;
        int32_t openState;
    };
    // Save is hidden when saving is not allowed, and otherwise dimmed until the show has a task.
    // Open is normal whenever the folder holds a show, even with saving forbidden as in the last
    // row; without a file it is dimmed or hidden according to the setting.
    const Case cases[] = {
        {true, false, false, FWButton::kDimmed, FWButton::kDimmed},
        {true, true, false, FWButton::kNormal, FWButton::kDimmed},
        {true, true, true, FWButton::kNormal, FWButton::kNormal},
        {false, true, false, FWButton::kHidden, FWButton::kHidden},
        {false, true, true, FWButton::kHidden, FWButton::kNormal},
    };
    const std::filesystem::path folder = ShowFolder(*pane);
    for (const Case &c : cases) {
        // Packs the three flags into one number for the failure message: allowed with tasks but no
        // file gives 4 + 2 + 0 = 6.
        SCOPED_TRACE(c.allowed * 4 + c.tasks * 2 + c.file);
        CAdultPrefs().SetAllowSaving(c.allowed ? 1 : 0);
        pane->HandleCommand(Pane::kNewShow, nullptr);
        if (c.tasks) {
            FlyOneCommand(*pane);
        }
        // Files outlive a row: the third leaves a show behind, and the fourth needs a folder
        // without one.
        std::filesystem::remove_all(folder);
        if (c.file) {
            std::filesystem::create_directories(folder);
            // The content is a single byte and no readable show. Open goes by the file's presence,
            // not by what is in it.
            std::ofstream(folder / "A show.shw") << "x";
        }
        // The file was put there without the pane's knowledge, so both buttons have to be told to
        // look again.
        pane->GetShowFiles().UpdateSaveButton();
        pane->GetShowFiles().UpdateOpenButton();
        EXPECT_EQ(save->GetState(), c.saveState);
        EXPECT_EQ(open->GetState(), c.openState);
    }
}

TEST_F(AirShowPaneServicesTest, ASavedShowOpensAgainIntoTheExploreLog) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    FlyOneCommand(*pane);
    pane->GetFleet().GetPlaneButton(1)->SetState(FWButton::kLatched, true);
    pane->GetFleet().GetPlaneButton(1)->SetEnabled(true);
    pane->HandleCommand(Pane::kTrickButton + 2, nullptr);
    // The count is remembered rather than written as a fixed number; what matters is that the
    // reopened show has as many commands as the saved one.
    const int32_t count = pane->GetGame()->GetQueue().GetCount();
    ASSERT_GE(count, 1);
    const XDirSpec folder = pane->GetShowFiles().GetFolder();
    XDirSpec::Create(folder);
    // Takes the place of the file dialog: the pane gets the stream as if the player had chosen
    // this name. The hook refers to the local folder, so it must not be run after the test has
    // ended.
    log_.save = [&] {
        return std::make_unique<XOutFileStream>(
            folder, XString("Mine.shw"), MakeFourCharCode("AirF"), MakeFourCharCode("FrWd"), false);
    };
    pane->HandleCommand(Pane::kSaveShow, nullptr);
    EXPECT_TRUE(log_.fileFailures.empty());
    // No update is asked for here; saving itself has to notice that the folder now holds a show.
    EXPECT_EQ(pane->GetButton(Pane::kOpenShow)->GetState(), FWButton::kNormal);
    EXPECT_FALSE(pane->IsSuspended());

    // Empties the queue first, so that the commands counted after opening can only have come from
    // the file.
    pane->HandleCommand(Pane::kNewShow, nullptr);
    EXPECT_EQ(pane->GetGame()->GetQueue().GetCount(), 0);
    log_.open = [&] { return std::make_unique<XInFileStream>(folder, XString("Mine.shw"), false); };
    log_.commands.clear();
    pane->HandleCommand(Pane::kOpenShow, nullptr);
    EXPECT_EQ(pane->GetGame()->GetQueue().GetCount(), count);
    // The show is already in the queue at this point, but the flight log is opened by a posted
    // command, so it appears only after the callbacks have run.
    RunPostedCallbacks();
    EXPECT_TRUE(Heard(Pane::kFlightLog));
    EXPECT_NE(pane->GetDialogs().GetFlightLog(), nullptr);
    EXPECT_FALSE(pane->IsSuspended());
}

TEST_F(AirShowPaneServicesTest, AFailedSaveShowsItsTextAndKeepsTheOldFile) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    FlyOneCommand(*pane);
    const XDirSpec folder = pane->GetShowFiles().GetFolder();
    XDirSpec::Create(folder);
    // Once the dialog has handed the stream over, a folder takes the name: the finished file
    // cannot replace it.
    log_.save = [&] {
        auto out = std::make_unique<XOutFileStream>(
            folder, XString("Mine.shw"), MakeFourCharCode("AirF"), MakeFourCharCode("FrWd"), false);
        // Making a folder of this name works only while no plain file has it, which relies on the
        // stream not claiming the name before it is finished.
        std::filesystem::create_directories(ShowFolder(*pane) / "Mine.shw");
        return out;
    };
    pane->HandleCommand(Pane::kSaveShow, nullptr);
    ASSERT_EQ(log_.fileFailures.size(), 1u);
    EXPECT_NE(log_.fileFailures[0], 0);
    EXPECT_TRUE(std::filesystem::is_directory(ShowFolder(*pane) / "Mine.shw"));
    EXPECT_FALSE(pane->IsSuspended());
}

// A saved show cut at every byte: whole records open as a shorter show; anything
// else is said once with the open dialog's text, and the scene and its show stay as they were.
TEST_F(AirShowPaneServicesTest, AShowCutAtEveryByteOpensWholeOrLeavesTheSceneAsItWas) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    const XDirSpec folder = pane->GetShowFiles().GetFolder();
    XDirSpec::Create(folder);
    // A show of two commands as the game saves it: the stream's header, the show's mark and
    // two records of 18 bytes.
    {
        AGameCommandList show;
        AGameCommand climb(AGameCommand::CmdAltitude, 2);
        climb.AddPlane(1);
        show.Append(climb);
        show.Append(climb);
        XOutFileStream out(folder, XString("Whole.shw"), MakeFourCharCode("AirF"),
                           MakeFourCharCode("FrWd"), false);
        WriteGameFile(show, out);
        out.Close();
    }
    const std::filesystem::path whole = ShowFolder(*pane) / "Whole.shw";
    std::string bytes(std::filesystem::file_size(whole), '\0');
    std::ifstream(whole, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The records stand at the end, so taking 2 * 18 = 36 bytes off the size gives the length of
    // header and mark without fixing it here.
    const size_t firstRecord = bytes.size() - 2 * 18;
    log_.open = [&] { return std::make_unique<XInFileStream>(folder, XString("Cut.shw"), false); };
    // Lengths stop one short of the full file. Just two of them end on a record boundary:
    // firstRecord, which opens as an empty show, and firstRecord + 18, which opens with one
    // command.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        // The scene before: a show of one command, plane 0 held while its climb flies.
        pane->HandleCommand(Pane::kNewShow, nullptr);
        FlyOneCommand(*pane);
        const std::vector<AGameCommand> shown = pane->GetGame()->GetQueue().GetCommands();
        const int32_t held = pane->GetFleet().GetPlaneButton(0)->GetState();
        // The stream is a temporary, so it is closed at the end of this statement and the cut file
        // is complete on disk before the pane opens it. Opening it this way also replaces the cut
        // from the round before.
        std::ofstream(ShowFolder(*pane) / "Cut.shw", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(length));
        log_.fileFailures.clear();
        log_.commands.clear();
        EXPECT_NO_THROW(pane->HandleCommand(Pane::kOpenShow, nullptr));
        RunPostedCallbacks();
        EXPECT_FALSE(pane->IsSuspended());
        if (length >= firstRecord && (length - firstRecord) % 18 == 0) {
            EXPECT_TRUE(log_.fileFailures.empty());
            EXPECT_EQ(pane->GetGame()->GetQueue().GetCount(),
                      static_cast<int32_t>((length - firstRecord) / 18));
            ASSERT_NE(pane->GetDialogs().GetFlightLog(), nullptr);
            // The flight log opened by a good cut has to be closed again, because the next round
            // starts from the plain scene and expects no log when its file is refused.
            pane->GetDialogs().GetFlightLog()->ProcessCommand(AFlightLog::kClose, nullptr);
            RunPostedCallbacks();
            continue;
        }
        EXPECT_EQ(log_.fileFailures, std::vector<int32_t>{kOpenFailedText});
        EXPECT_FALSE(pane->GetAmbientManager()->IsSuspended());
        // Compares the commands themselves and not just their number, so a partly read show that
        // replaced the old one would be noticed even with the same count.
        EXPECT_EQ(pane->GetGame()->GetQueue().GetCommands(), shown);
        EXPECT_EQ(pane->GetFleet().GetPlaneButton(0)->GetState(), held);
        EXPECT_FALSE(Heard(Pane::kFlightLog));
        EXPECT_EQ(pane->GetDialogs().GetFlightLog(), nullptr);
    }
    // The saved show is untouched and the scene still takes commands.
    EXPECT_EQ(std::filesystem::file_size(whole), bytes.size());
    pane->HandleCommand(Pane::kNewShow, nullptr);
    EXPECT_EQ(pane->GetGame()->GetQueue().GetCount(), 0);
    EXPECT_EQ(pane->GetFleet().GetPlaneButton(0)->GetState(), FWButton::kNormal);
}

// A file of the show kind whose mark is not a show's: the module's application says so once,
// and the scene takes the empty show that was read.
TEST_F(AirShowPaneServicesTest, AFileThatIsNotAShowIsSaidThroughTheApplication) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetApplication(), app_.get()) << "the module hands over its application";
    const XDirSpec folder = pane->GetShowFiles().GetFolder();
    XDirSpec::Create(folder);
    {
        XOutFileStream out(folder, XString("Other.shw"), MakeFourCharCode("AirF"),
                           MakeFourCharCode("FrWd"), false);
        // One more than the show's mark, so the header reads correctly and the mark is the first
        // thing that does not fit.
        out.WriteLong(showfile::kMagic + 1);
        out.Close();
    }
    log_.open = [&] {
        return std::make_unique<XInFileStream>(folder, XString("Other.shw"), false);
    };
    pane->HandleCommand(Pane::kNewShow, nullptr);
    // Gives the scene a command to lose; the count of 0 at the end then shows that the empty show
    // really replaced it.
    FlyOneCommand(*pane);
    // The host keeps every message box it has been given, so the test compares against the number
    // before opening to find that just one was added.
    const size_t boxesBefore = host_.GetMessageBoxes().size();
    pane->HandleCommand(Pane::kOpenShow, nullptr);
    RunPostedCallbacks();
    const std::vector<std::string> &boxes = host_.GetMessageBoxes();
    ASSERT_EQ(boxes.size(), boxesBefore + 1);
    EXPECT_EQ(boxes.back(), showfile::kNotAShowMessage);
    EXPECT_TRUE(log_.fileFailures.empty()) << "the file could be read: it is simply no show";
    EXPECT_EQ(pane->GetGame()->GetQueue().GetCount(), 0);
}

// A flown command's status badge reaches past the right end of its row on the board; a new
// show leaves nothing of it behind.
TEST_F(AirShowPaneServicesTest, ANewShowLeavesNoPieceOfABadgeOnTheBoard) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    XPixelMap &screen = *pane->GetScreenBuffer();
    // Right of the first row's frame, where the fixture's 16-pixel badge ends.
    const XRect frame = pane->GetFleet().GetScheduleBoard()->GetTray(0).GetFrameBounds();
    // The badge ends 3 + 210 + 16 = 229 pixels from the frame's left edge. The strip runs from the
    // frame's right edge to there, so it holds only what sticks out of the row.
    const XRect past(frame.right, frame.top, frame.left + 3 + 210 + 16, frame.bottom);
    // Pending damage is painted first; otherwise the buffer could still show the board as it was
    // before the last change.
    const auto pixels = [&] {
        pane->FlushDamage();
        std::vector<uint8_t> out;
        for (int32_t y = past.top; y < past.bottom; ++y) {
            for (int32_t x = past.left; x < past.right; ++x) {
                out.push_back(pixeltest::PixelAt(screen, x, y));
            }
        }
        return out;
    };
    const std::vector<uint8_t> bare = pixels();
    FlyOneCommand(*pane);
    // Setting the kind changes only the task; RefreshSchedule is what carries it to the board.
    pane->GetGame()->GetTaskList()->GetTask(0)->SetBadgeKind(3);
    pane->GetGameReports().RefreshSchedule();
    ASSERT_NE(pixels(), bare) << "the badge shows past the frame";
    pane->HandleCommand(Pane::kNewShow, nullptr);
    EXPECT_EQ(pixels(), bare);
}

} // namespace

namespace {

// With nothing to say and no plane stepping, the pane's timer asks the loop for no wake-up; a
// queued sentence brings its period back.
TEST_F(AirShowPaneServicesTest, AtRestThePaneTimerWakesNobody) {
    AirShowPane *pane = OpenInExplore();
    ASSERT_NE(pane, nullptr);
    const uint32_t now = platform::TickCount();
    // UINT32_MAX stands for no wake-up at all. The same tick value is used for both questions, so
    // the difference comes from the queued sentence and not from time passing.
    EXPECT_EQ(pane->GetMsUntilDue(now), UINT32_MAX);
    pane->GetGameReports().SayEvent(690055, 2, 4);
    EXPECT_LE(pane->GetMsUntilDue(now), static_cast<uint32_t>(AirShowPane::kTimerMs));
}

} // namespace
