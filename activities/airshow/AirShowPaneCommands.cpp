// The Air Show pane's state machine: its command table and its media-done table, each a row per id
// naming the step that carries it out, and the scene's operations those steps share (the modes,
// the schedule going in and out, playback, help and the hangar). The steps work through the
// pane's pieces: the session, the engine, the fleet, the scene's buttons, the dialogs and the
// show files.

#include "activities/airshow/AirShowPane.h"

#include "activities/airshow/AFlightLog.h"
#include "activities/airshow/AGameCommandList.h"
#include "activities/airshow/AQAFlightLog.h"
#include "activities/airshow/AScheduleBoard.h"
#include "activities/airshow/AirGame.h"
#include "activities/airshow/AirShowProblemActivity.h"
#include "activities/airshow/AirShowProblemGenerator.h"
#include "activities/airshow/FuelGauge.h"
#include "activities/airshow/ShowFile.h"
#include "activities/services/CProblemManager.h"
#include "activities/services/CommandSteps.h"
#include "framework/core/MFrameworkServices.h"
#include "framework/core/Random.h"
#include "framework/core/XApplication.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ScreenFader.h"
#include "framework/sound/XChannelSound.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWSharedIds.h"

using namespace airshowlayout;
using Pane = AirShowPane;

namespace {

// The pane's own timer (the speech and the planes' steps), not the whole scene's.
void ResumeTimer(Pane &pane) {
    pane.XTimer::Resume();
}

// ---- The scene's operations ------------------------------------------------------------------

void HideControls(Pane &pane) {
    pane.GetFleet().ShowPlaneButtons(false);
    pane.GetFleet().ShowActionButtons(false);
    pane.GetSceneButtons().SetPlaybackButtons(0);
}

void ResetControls(Pane &pane, bool planesOn) {
    pane.GetFleet().HidePlaneButtons();
    HideControls(pane);
    pane.GetFleet().ShowPlaneButtons(planesOn);
    pane.GetSceneButtons().SetPlaybackButtons(1);
}

void BuildChallengeScene(Pane &pane) {
    AirFleet &fleet = pane.GetFleet();
    const AirShowSession &session = pane.GetSession();
    pane.GetSceneButtons().BuildNextButton();
    fleet.Build(session.mode == Pane::kExplore);
    fleet.ShowFuelGauges(session.settings.fuelLimited != 0);
    HideControls(pane);
    fleet.ShowTaskList(pane.GetGame()->GetTaskList());
}

void CountSolvedProblem(Pane &pane) {
    const AirShowSession &session = pane.GetSession();
    CProblemManager *problems = pane.GetProblemManager();
    if (session.mode == Pane::kChallenge && session.settings.solved != 0 && problems != nullptr) {
        problems->NextProblem(session.Score());
    }
}

void FadeScreen(Pane &pane) {
    ScreenFader fader(pane.GetWindow(), kFadeMs);
    pane.Invalidate(0);
}

void NextProblem(Pane &pane) {
    pane.StopAll();
    pane.GetSceneButtons().EnableHangarButton(false);
    if (CProblemManager *problems = pane.GetProblemManager()) {
        pane.SetUpProblem(problems->NextProblem(pane.GetSession().Score()));
    }
    ResumeTimer(pane);
}

void StopPlayback(Pane &pane) {
    pane.StopAll();
    pane.GetGame()->SkipToEnd(false);
    ResetControls(pane, pane.GetSession().mode == Pane::kExplore);
    ResumeTimer(pane);
}

void EnterChallengeMode(Pane &pane) {
    AirSceneButtons &buttons = pane.GetSceneButtons();
    AirShowSession &session = pane.GetSession();
    pane.StopAll();
    buttons.ShowHelpButtons(false);
    pane.Update();
    if (session.mode != Pane::kNoMode) {
        FadeScreen(pane);
    }
    pane.GetGame()->SetState(AirGame::kIdle);
    pane.GetDialogs().CloseFlightLog();
    pane.GetFleet().Delete();
    buttons.DeleteExploreButtons();
    buttons.DeleteNextButton();
    buttons.GetChallengeSign()->SetVisible(true);
    buttons.GetButton(Pane::kGrowSlide)
        ->SetState(AirSceneButtons::GrowSlidesAllowed() ? FWButton::kNormal : FWButton::kHidden,
                   true);
    buttons.EnableHangarButton(false);
    buttons.SetPlaybackButtons(0);
    session.mode = Pane::kChallenge;
    buttons.SelectMode(false);
    pane.SetProblemManager(std::make_unique<CProblemManager>(
        kAirShowProblems, std::make_unique<AirShowProblemGenerator>()));
    pane.SetUpProblem(pane.GetProblemManager()->NextProblem(0));
    ResumeTimer(pane);
    ::PostCommand(&pane, Pane::kOpenSchedule);
}

void EnterExploreMode(Pane &pane) {
    AirSceneButtons &buttons = pane.GetSceneButtons();
    AirFleet &fleet = pane.GetFleet();
    AirGame &game = *pane.GetGame();
    pane.StopAll();
    pane.Update();
    FadeScreen(pane);
    buttons.GetChallengeSign()->SetVisible(false);
    buttons.GetButton(Pane::kGrowSlide)->SetState(FWButton::kHidden, true);
    buttons.GetButton(Pane::kHelp)->SetState(FWButton::kNormal, true);
    pane.GetSession().mode = Pane::kExplore;
    buttons.SelectMode(true);
    pane.SetProblemManager(nullptr);
    buttons.DeleteNextButton();
    buttons.BuildExploreButtons();
    fleet.Build(true);
    fleet.ShowPlaneButtons(true);
    fleet.ShowFuelGauges(true);
    fleet.ShowActionButtons(false);
    pane.GetShowFiles().UpdateOpenButton();
    pane.GetShowFiles().UpdateSaveButton();
    buttons.SetPlaybackButtons(0);
    buttons.EnableHangarButton(true);
    pane.SetScheduleFull(0);
    pane.ForgetTaskList();
    game.NewGame();
    fleet.ShowTaskList(game.GetTaskList());
    pane.GetSession().ResetSettings();
    game.Resume();
    ResumeTimer(pane);
    pane.FlushInput(0);
    pane.EndBusy();
    pane.ResumeAmbient();
}

void CloseSchedule(Pane &pane) {
    pane.BeginBusy();
    if (AScheduleBoard *board = pane.GetFleet().GetScheduleBoard()) {
        board->HideAll(true);
        pane.Update();
    }
    pane.GetGame()->Suspend();
    pane.GetDialogs().CloseAll();
    pane.SetScheduleView(false);
    if (pane.GetSession().mode == Pane::kExplore) {
        ::PostCommand(&pane, Pane::kShowOnScene);
        pane.GetSceneButtons().ShowExploreButtons(true);
        pane.GetShowFiles().UpdateOpenButton();
        pane.GetShowFiles().UpdateSaveButton();
    }
}

void ShowOnScene(Pane &pane) {
    const AirShowSession &session = pane.GetSession();
    AirGame &game = *pane.GetGame();
    pane.ForgetTaskList();
    game.RebuildTracker();
    if (session.mode == Pane::kChallenge) {
        BuildChallengeScene(pane);
    } else if (session.mode == Pane::kExplore) {
        HideControls(pane);
        pane.GetFleet().SetGaugesVisible(true, true);
    }
    pane.GetFleet().ShowTaskList(game.GetTaskList());
    if (session.helpPlaying == 0) {
        game.Restart();
    }
    if (session.mode == Pane::kChallenge) {
        pane.GetSceneButtons().ShowHelpButtons(true);
    }
    ResumeTimer(pane);
}

void OpenSchedule(Pane &pane) {
    AirShowSession &session = pane.GetSession();
    if (session.introInterrupted != 0 || session.helpPlaying != 0 || session.leaving != 0) {
        session.introInterrupted = 0;
        session.helpPlaying = 0;
        session.leaving = 0;
        return;
    }
    pane.BeginBusy();
    pane.SetScheduleView(true);
    pane.GetDialogs().OpenSchedule();
}

void OpenExploreLog(Pane &pane) {
    pane.BeginBusy();
    pane.StopAll();
    pane.SetScheduleView(true);
    HideControls(pane);
    pane.GetSceneButtons().ShowExploreButtons(false);
    if (AScheduleBoard *board = pane.GetFleet().GetScheduleBoard()) {
        board->HideAll(true);
    }
    pane.GetFleet().SetGaugesVisible(false, false);
    pane.GetDialogs().OpenExploreLog(kExploreLogRows);
    ResumeTimer(pane);
}

void ClearScene(Pane &pane) {
    pane.StopAll();
    pane.GetFleet().Delete();
    pane.GetSceneButtons().DeleteNextButton();
    pane.GetSceneButtons().SetPlaybackButtons(0);
    pane.GetGame()->SetState(AirGame::kIdle);
    CloseSchedule(pane);
}

void OnSimulatorIn(Pane &pane) {
    const AirShowSession &session = pane.GetSession();
    AirShowDialogs &dialogs = pane.GetDialogs();
    AFlightLog *log = dialogs.GetFlightLog();
    if (session.mode == Pane::kChallenge) {
        if (session.settings.showId != 0 &&
            FindResourceInChain(kShowResourceType, session.settings.showId) != 0) {
            AGameCommandList &commands = pane.GetGame()->GetQueue();
            ReadGameResource(commands, session.settings.showId);
            if (log != nullptr) {
                log->FillFromCommands(commands);
            }
            commands.Clear();
        }
        pane.OnMediaDone(Pane::kSimulatorIn);
    }
    pane.GetSceneButtons().ShowHelpButtons(true);
    if (session.mode == Pane::kExplore && dialogs.GetFlightLog() != nullptr) {
        dialogs.GetFlightLog()->FillFromCommands(pane.GetGame()->GetQueue());
    }
    pane.EndBusy();
}

void StartHelp(Pane &pane) {
    AirShowSession &session = pane.GetSession();
    XBusyCursor busy(fw::kWaitCursor);
    pane.StopAll();
    pane.GetFleet().SilenceSounds();
    session.helpPlaying = 1;
    pane.RewindSequenceAnimation();
    pane.ShowSequenceAnimation(true);
    FadeScreen(pane);
    if (session.mode == Pane::kChallenge) {
        pane.PlayMedia(Pane::kChallengeHelp, Pane::kChallengeHelpDone);
        return;
    }
    if (session.mode == Pane::kExplore) {
        if (AFlightLog *log = pane.GetDialogs().GetFlightLog()) {
            log->ProcessCommand(Pane::kCloseSchedule, &pane);
        }
        pane.PlayMedia(Pane::kExploreHelp, Pane::kExploreHelpDone);
    }
}

void EndHelp(Pane &pane, bool stopPlayback) {
    {
        XBusyCursor busy(fw::kWaitCursor);
        pane.ShowSequenceAnimation(false);
        FadeScreen(pane);
    }
    if (stopPlayback) {
        StopPlayback(pane);
    }
    ResumeTimer(pane);
    pane.GetGame()->Resume();
    pane.GetSession().helpPlaying = 0;
}

// ---- The command table's own steps -----------------------------------------------------------

void Exit(Pane &pane) {
    CountSolvedProblem(pane);
    pane.GetSession().leaving = 1;
    RunPostedCallbacks();
    if (XApplication *app = XApplication::GetApplication()) {
        app->GoToModule(Pane::kIslandModule);
    }
}

// The plane, level and trick buttons.
void OnPlaneControl(Pane &pane, int32_t command) {
    AirFleet &fleet = pane.GetFleet();
    const bool level =
        command >= Pane::kLevelButton && command < Pane::kLevelButton + AirFleet::kLevelCount;
    const bool trick =
        command >= Pane::kTrickButton && command < Pane::kTrickButton + AirFleet::kTrickCount;
    if ((level || trick) && fleet.AnyPlaneSelected()) {
        fleet.ForEachSelectedPlane(
            [&pane](int32_t plane) { pane.GetGame()->AddPlaneToPending(plane); });
        pane.GetGame()->AddCommand(
            level ? 2 : 9,
            static_cast<uint16_t>(command - (level ? Pane::kLevelButton : Pane::kTrickButton)));
    }
    fleet.ShowActionButtons(fleet.AnyPlaneSelected());
}

void OnExploreMode(Pane &pane) {
    pane.StopAll();
    pane.GetFleet().Delete();
    pane.GetSceneButtons().DeleteNextButton();
    CountSolvedProblem(pane);
    pane.HandleCommand(Pane::kCloseSchedule, &pane);
    ::PostCommand(&pane, Pane::kEnterExplore);
}

void OnRefuel(Pane &pane) {
    AirFleet &fleet = pane.GetFleet();
    fleet.ForEachSelectedPlane(
        [&pane](int32_t plane) { pane.GetGame()->AddPlaneToPending(plane); });
    pane.GetGame()->AddCommand(4, 0);
    fleet.ShowActionButtons(fleet.AnyPlaneSelected());
}

void OnNext(Pane &pane) {
    ClearScene(pane);
    if (pane.GetSession().settings.solved != 0) {
        pane.MaybeAwardClue(Pane::kWaitThenNext, 0);
    } else {
        pane.OnMediaDone(Pane::kWaitThenNext);
    }
}

void OnNewShow(Pane &pane) {
    AirGame &game = *pane.GetGame();
    pane.StopAll();
    pane.ForgetTaskList();
    game.NewGame();
    pane.GetFleet().ShowTaskList(game.GetTaskList());
    pane.GetShowFiles().UpdateSaveButton();
    ResetControls(pane, true);
    pane.SetScheduleFull(0);
    ResumeTimer(pane);
    game.Resume();
}

// Outside explore the next button comes back for the replay.
void ShowNextButton(Pane &pane) {
    FWButton *next = pane.GetSceneButtons().GetButton(Pane::kNext);
    if (pane.GetSession().mode != Pane::kExplore && next != nullptr) {
        next->SetState(FWButton::kNormal, true);
    }
}

void OnPlay(Pane &pane) {
    ShowNextButton(pane);
    pane.StopAll();
    pane.GetGame()->Restart();
    HideControls(pane);
    pane.GetSceneButtons().SetPlaybackButtons(2);
    ResumeTimer(pane);
    pane.GetSceneButtons().SetPlaybackButtons(2);
}

void OnStop(Pane &pane) {
    ShowNextButton(pane);
    StopPlayback(pane);
    pane.GetSceneButtons().SetPlaybackButtons(1);
}

void OnHangar(Pane &pane) {
    StopPlayback(pane);
    pane.GetSession().gaugesCovered = true;
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AllowAdultSwitch(0);
    }
    pane.GetDialogs().OpenHangar();
}

void OnFlightLogClosed(Pane &pane) {
    pane.EndBusy();
    if (pane.GetSession().mode == Pane::kExplore) {
        if (!pane.GetGame()->IsQueueFull()) {
            pane.SetScheduleFull(0);
        }
        pane.ResumeAmbient();
    }
}

void OnHangarClosed(Pane &pane) {
    pane.GetDialogs().ForgetHangar();
    pane.GetSession().gaugesCovered = false;
    if (FuelGauge *gauge = pane.GetFleet().GetFuelGauge(5)) {
        gauge->Invalidate(true);
    }
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AllowAdultSwitch(1);
    }
    pane.GetFleet().ShowPlaneButtons(true);
    pane.GetGame()->Resume();
    ResumeTimer(pane);
    pane.ResumeAmbient();
}

const CommandStep<Pane> kCommandSteps[] = {
    {Pane::kExit, Exit},
    {Pane::kChallengeMode, EnterChallengeMode},
    {Pane::kExploreMode, OnExploreMode},
    {Pane::kRefuel, OnRefuel},
    {Pane::kNextProblem, NextProblem},
    {Pane::kCloseSchedule, CloseSchedule},
    {Pane::kShowOnScene, ShowOnScene},
    {Pane::kEnterExplore, EnterExploreMode},
    {Pane::kOpenSchedule, OpenSchedule},
    {Pane::kNext, OnNext},
    {Pane::kHelp, StartHelp},
    {Pane::kFlightLog, OpenExploreLog},
    {Pane::kNewShow, OnNewShow},
    {Pane::kPlay, OnPlay},
    {Pane::kStop, OnStop},
    {Pane::kHangar, OnHangar},
    {Pane::kSimulatorIn, OnSimulatorIn},
    {Pane::kFlightLogClosed, OnFlightLogClosed},
    {Pane::kHangarClosed, OnHangarClosed},
};

// ---- The media-done table's steps ------------------------------------------------------------

void StartModule(Pane &pane) {
    if (pane.GetVisitCount() == 1) {
        pane.PlayMedia(Pane::kFirstVisitIntro, Pane::kIntroDone);
    } else {
        const int32_t id = Pane::kFirstVisitIntro + Random(Pane::kLaterVisitCount);
        if (pane.HasIntroSound(id)) {
            pane.PlayIntroSound(id, Pane::kIntroDone);
        }
    }
}

void WaitThenNext(Pane &pane) {
    pane.Delay(kNextDelayMs);
    ::PostCommand(&pane, Pane::kNextProblem);
    ::PostCommand(&pane, Pane::kOpenSchedule);
}

void AfterSolved(Pane &pane) {
    pane.HandleCommand(Pane::kCloseSchedule, &pane);
    ::PostCommand(&pane, Pane::kShowOnScene);
}

void AfterFailed(Pane &pane) {
    pane.GetGame()->SetState(AirGame::kFillingQueue);
    PlayChannelSound(Pane::kRetrySound);
}

void AfterChallengeHelp(Pane &pane) {
    EndHelp(pane, false);
}

void AfterExploreHelp(Pane &pane) {
    EndHelp(pane, true);
}

void AfterHint(Pane &pane) {
    AirShowSession &session = pane.GetSession();
    const AirShowSession::ProblemSettings &settings = session.settings;
    if (session.mode != Pane::kExplore && session.growSlideOpen == 0) {
        if (session.fuelIntroSaid == 0 && settings.fuelLimited != 0) {
            session.fuelIntroSaid = 1;
            pane.PlayMedia(Pane::kFuelIntro, kNoDoneCommand);
        }
        if (session.kind2IntroSaid == 0 && settings.kind == 2) {
            session.kind2IntroSaid = 1;
            pane.PlayMedia(Pane::kKind2Intro, kNoDoneCommand);
        }
        pane.PlayMedia(settings.kind == 1 ? Pane::kReminderKind1 : Pane::kReminderKind2,
                       kNoDoneCommand);
        const bool inTheAir = settings.someInTheAir != 0;
        const bool short_ = settings.someShortOfFuel != 0;
        if (inTheAir && short_) {
            pane.PlayMedia(Pane::kInTheAirNote, kNoDoneCommand);
            pane.PlayMedia(Pane::kShortFuelNote, Pane::kInputReady);
            return;
        }
        if (inTheAir) {
            pane.PlayMedia(Pane::kInTheAirNote, Pane::kInputReady);
            return;
        }
        if (short_) {
            pane.PlayMedia(Pane::kShortFuelNote, Pane::kInputReady);
            return;
        }
    }
    pane.OnMediaDone(Pane::kInputReady);
}

void AfterFirstIntro(Pane &pane) {
    AirShowSession &session = pane.GetSession();
    if (session.mode != Pane::kExplore) {
        if (auto *log = dynamic_cast<AQAFlightLog *>(pane.GetDialogs().GetFlightLog())) {
            if (FWButton *hint = log->GetHintButton()) {
                hint->SetState(FWButton::kDimmed, true);
            }
        }
        CProblemManager *problems = pane.GetProblemManager();
        if (session.hintIntroSaid == 0 && problems != nullptr && problems->GetLevel() == 0) {
            session.hintIntroSaid = 1;
            pane.PlayMedia(Pane::kHintIntro, Pane::kAfterHint);
            return;
        }
    }
    AfterHint(pane);
}

// The simulator is in: the first problem's introduction comes once, before the hint's.
void SimulatorInDone(Pane &pane) {
    AirShowSession &session = pane.GetSession();
    if (session.mode != Pane::kExplore && session.firstProblemIntroPending != 0) {
        pane.PlayMedia(Pane::kFirstProblemIntro, Pane::kAfterFirstIntro);
        session.firstProblemIntroPending = 0;
        return;
    }
    AfterFirstIntro(pane);
}

void InputReady(Pane &pane) {
    if (AFlightLog *log = pane.GetDialogs().GetFlightLog()) {
        log->UnlockEditing();
        log->ResetButtons();
    }
}

const CommandStep<Pane> kDoneSteps[] = {
    {Pane::kModuleStart, StartModule},
    {Pane::kIntroDone, EnterChallengeMode},
    {Pane::kWaitThenNext, WaitThenNext},
    {Pane::kSolvedDone, AfterSolved},
    {Pane::kFailedDone, AfterFailed},
    {Pane::kChallengeHelpDone, AfterChallengeHelp},
    {Pane::kExploreHelpDone, AfterExploreHelp},
    {Pane::kSimulatorIn, SimulatorInDone},
    {Pane::kAfterFirstIntro, AfterFirstIntro},
    {Pane::kAfterHint, AfterHint},
    {Pane::kInputReady, InputReady},
};

} // namespace

namespace airshowsteps {

bool RunCommand(AirShowPane &pane, int32_t command) {
    const bool plane =
        command >= Pane::kPlaneButton && command < Pane::kPlaneButton + kAirShowPlaneCount;
    const bool level =
        command >= Pane::kLevelButton && command < Pane::kLevelButton + AirFleet::kLevelCount;
    const bool trick =
        command >= Pane::kTrickButton && command < Pane::kTrickButton + AirFleet::kTrickCount;
    if (plane || level || trick) {
        OnPlaneControl(pane, command);
        return true;
    }
    return RunCommandStep(kCommandSteps, command, pane);
}

bool RunDone(AirShowPane &pane, int32_t doneCommand) {
    return RunCommandStep(kDoneSteps, doneCommand, pane);
}

void ChangeLevel(AirShowPane &pane) {
    ClearScene(pane);
    pane.OnMediaDone(Pane::kWaitThenNext);
}

} // namespace airshowsteps
