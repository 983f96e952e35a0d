// The Air Show pane's state machine: its command table, its media-done table and its press rule,
// and the scene's operations their steps share (the modes, the schedule going in and out,
// playback, help and the hangar). Each step takes the pieces it works on (the session, the
// engine, the fleet, the scene's buttons, the dialogs, the show files, the grow slide) and the
// pane only for the pane's own operations; the tables bind a step to those pieces by type.

#include "activities/airshow/AirShowPane.h"

#include "activities/airshow/engine/AGameCommandList.h"
#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/files/ShowFile.h"
#include "activities/airshow/log/AFlightLog.h"
#include "activities/airshow/log/AQAFlightLog.h"
#include "activities/airshow/planes/FuelGauge.h"
#include "activities/airshow/problems/AirShowProblemActivity.h"
#include "activities/airshow/problems/AirShowProblemGenerator.h"
#include "activities/airshow/scene/AirGrowSlide.h"
#include "activities/airshow/schedule/AScheduleBoard.h"
#include "activities/services/problems/CProblemManager.h"
#include "activities/services/problems/CommandSteps.h"
#include "activities/services/slides/GrossSlide.h"
#include "framework/core/MFrameworkServices.h"
#include "framework/core/Random.h"
#include "framework/core/XApplication.h"
#include "framework/core/XEvent.h"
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
#include "text/CToolTipManager.h"

#include <memory>
#include <type_traits>

using namespace airshowlayout;
using Pane = AirShowPane;

namespace {

// ---- Binding a step to its pieces ------------------------------------------------------------

// The pane's piece of each type a step may take.
template <class Piece> Piece &PieceOf(Pane &pane);
// PieceOf is only declared for the general case, so a step that asks for a type with no
// specialization here fails to build instead of failing at run time.
template <> Pane &PieceOf<Pane>(Pane &pane) {
    return pane;
}
template <> AirShowSession &PieceOf<AirShowSession>(Pane &pane) {
    return pane.GetSession();
}
// The engine exists from the pane's building on, before any command or press reaches it.
template <> AirGame &PieceOf<AirGame>(Pane &pane) {
    return *pane.GetGame();
}
template <> AirFleet &PieceOf<AirFleet>(Pane &pane) {
    return pane.GetFleet();
}
template <> AirSceneButtons &PieceOf<AirSceneButtons>(Pane &pane) {
    return pane.GetSceneButtons();
}
template <> AirShowDialogs &PieceOf<AirShowDialogs>(Pane &pane) {
    return pane.GetDialogs();
}
template <> AirShowFiles &PieceOf<AirShowFiles>(Pane &pane) {
    return pane.GetShowFiles();
}
template <> AirGrowSlide &PieceOf<AirGrowSlide>(Pane &pane) {
    return pane.GetGrowSlide();
}

// The compiler deduces Pieces from the step's own signature, so a step may list its pieces in
// whatever order it likes, but each must be an lvalue reference. Stripping const lets a step that
// takes const AirShowSession & use the same specialization as one that changes the session.
template <class... Pieces> void RunWithPieces(void (*step)(Pieces &...), Pane &pane) {
    step(PieceOf<std::remove_const_t<Pieces>>(pane)...);
}

// A table's row: runs `Step` with the pieces its parameters name.
template <auto Step> void Bound(Pane &pane) {
    // The step is a template argument rather than a stored pointer, so each step yields its own
    // plain function taking just the pane, which gives steps with different signatures one common
    // type in a table.
    RunWithPieces(Step, pane);
}

// The pane's own timer (the speech and the planes' steps), not the whole scene's.
void ResumeTimer(Pane &pane) {
    pane.XTimer::Resume();
}

// ---- The scene's operations ------------------------------------------------------------------

void HideControls(AirFleet &fleet, AirSceneButtons &buttons) {
    // SetPlaybackButtons takes 0 here, where the controls are put away, 1 once a show is stopped
    // and 2 once a replay is started. A caller that wants 1 or 2 has to set it after this call.
    fleet.ShowPlaneButtons(false);
    fleet.ShowActionButtons(false);
    buttons.SetPlaybackButtons(0);
}

// Everything is hidden first and then only the wanted parts come back. HideControls switches off
// the plane buttons and sets the playback buttons to 0, so the last two calls must stay after it.
void ResetControls(AirFleet &fleet, AirSceneButtons &buttons, bool planesOn) {
    fleet.HidePlaneButtons();
    HideControls(fleet, buttons);
    fleet.ShowPlaneButtons(planesOn);
    buttons.SetPlaybackButtons(1);
}

// ShowOnScene calls this in challenge mode only, after it has rebuilt the tracker.
// EnterChallengeMode and ClearScene deleted the planes and the next button, so both are made anew
// here.
void BuildChallengeScene(const AirShowSession &session, AirGame &game, AirFleet &fleet,
                         AirSceneButtons &buttons) {
    buttons.BuildNextButton();
    fleet.Build(session.mode == Pane::kExplore);
    fleet.ShowFuelGauges(session.settings.fuelLimited != 0);
    HideControls(fleet, buttons);
    fleet.ShowTaskList(game.GetTaskList());
}

// Hands the score of a solved problem to the manager when the player leaves the challenge. The
// problem that NextProblem returns is dropped on purpose, since nothing will be set up from it. An
// unsolved problem, another mode or no manager leaves the count alone.
void CountSolvedProblem(const AirShowSession &session, CProblemManager *problems) {
    if (session.mode == Pane::kChallenge && session.settings.solved != 0 && problems != nullptr) {
        problems->NextProblem(session.Score());
    }
}

// The fader is a local and so lives until the closing brace. The pane is therefore invalidated
// while the fader still exists, and its destructor runs afterwards.
void FadeScreen(Pane &pane) {
    ScreenFader fader(pane.GetWindow(), kFadeMs);
    pane.Invalidate(0);
}

// Reached through the command table, posted by WaitThenNext just ahead of the command that opens
// the schedule. Without a problem manager no problem is set up, but the timer still resumes.
void NextProblem(Pane &pane, const AirShowSession &session, AirSceneButtons &buttons) {
    pane.StopAll();
    buttons.EnableHangarButton(false);
    if (CProblemManager *problems = pane.GetProblemManager()) {
        pane.SetUpProblem(problems->NextProblem(session.Score()));
    }
    ResumeTimer(pane);
}

// Brings a running show to its stopped state: the engine jumps to the end before the controls
// return, and plane buttons come back only in explore. Callers that need other playback buttons
// set them afterwards.
void StopPlayback(Pane &pane, const AirShowSession &session, AirGame &game, AirFleet &fleet,
                  AirSceneButtons &buttons) {
    pane.StopAll();
    game.SkipToEnd(false);
    ResetControls(fleet, buttons, session.mode == Pane::kExplore);
    ResumeTimer(pane);
}

void EnterChallengeMode(Pane &pane, AirShowSession &session, AirGame &game, AirFleet &fleet,
                        AirSceneButtons &buttons, AirShowDialogs &dialogs) {
    pane.StopAll();
    // Explore's show is saved before the mode changes and before the challenge uses the queue.
    // EnterExploreMode reads it back. Coming from the introduction, the mode is still kNoMode and
    // nothing is saved.
    if (session.mode == Pane::kExplore) {
        session.exploreShow = game.GetQueue().GetCommands();
    }
    buttons.ShowHelpButtons(false);
    pane.Update();
    // The first entry, straight after the introduction, has no earlier mode to fade from.
    if (session.mode != Pane::kNoMode) {
        FadeScreen(pane);
    }
    game.SetState(AirGame::kIdle);
    dialogs.CloseFlightLog();
    // The scene stays without planes until ShowOnScene builds them, which happens after a problem
    // is solved.
    fleet.Delete();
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
    auto manager = std::make_unique<CProblemManager>(kAirShowProblems,
                                                     std::make_unique<AirShowProblemGenerator>());
    // The reference is taken before the unique_ptr is moved. Moving hands over ownership but
    // leaves the manager at the same address, so the reference stays good while the pane keeps it.
    CProblemManager &problems = *manager;
    pane.SetProblemManager(std::move(manager));
    // The first problem of a new manager is asked for with a score of 0, because nothing has been
    // played under it yet. The schedule is opened by a posted command, so the problem is set up
    // before the schedule needs it.
    pane.SetUpProblem(problems.NextProblem(0));
    ResumeTimer(pane);
    ::PostCommand(&pane, Pane::kOpenSchedule);
}

// Runs as a posted command after OnExploreMode has torn down the old scene, counted the score and
// closed the schedule. It rebuilds the scene for explore, starts a new game, and only then
// restores the show saved on entering the challenge.
void EnterExploreMode(Pane &pane, AirShowSession &session, AirGame &game, AirFleet &fleet,
                      AirSceneButtons &buttons, AirShowFiles &files) {
    pane.StopAll();
    pane.Update();
    FadeScreen(pane);
    buttons.GetChallengeSign()->SetVisible(false);
    buttons.GetButton(Pane::kGrowSlide)->SetState(FWButton::kHidden, true);
    buttons.GetButton(Pane::kHelp)->SetState(FWButton::kNormal, true);
    session.mode = Pane::kExplore;
    buttons.SelectMode(true);
    // This drops the challenge's manager. The solved problem has to be counted before this point,
    // which OnExploreMode does.
    pane.SetProblemManager(nullptr);
    buttons.DeleteNextButton();
    buttons.BuildExploreButtons();
    fleet.Build(true);
    fleet.ShowPlaneButtons(true);
    fleet.ShowFuelGauges(true);
    fleet.ShowActionButtons(false);
    files.UpdateOpenButton();
    files.UpdateSaveButton();
    buttons.SetPlaybackButtons(0);
    buttons.EnableHangarButton(true);
    pane.SetScheduleFull(0);
    pane.ForgetTaskList();
    // The game is renewed before a saved show is read, so the show goes into a fresh game. The
    // pane lets go of its old task list just before.
    game.NewGame();
    // Explore's show comes back as an opened show does when its flight log closes: read, then
    // flown again on the scene.
    const bool replay = !session.exploreShow.empty();
    if (replay) {
        // The commands are copied into a list of their own, so the session's copy can be cleared
        // before the engine reads them. Clearing it keeps the same show from being restored a
        // second time.
        AGameCommandList show;
        for (const AGameCommand &command : session.exploreShow) {
            show.Append(command);
        }
        session.exploreShow.clear();
        game.ReadShow(show);
    }
    // The task list is handed over after the restored show has been read, so the fleet gets the
    // list that belongs to it.
    fleet.ShowTaskList(game.GetTaskList());
    session.ResetSettings();
    // CloseSchedule suspended the game and began the busy state on the way here. Resume and the
    // EndBusy below take both back.
    game.Resume();
    ResumeTimer(pane);
    pane.FlushInput(0);
    pane.EndBusy();
    pane.ResumeAmbient();
    // The replay starts last, when the game, timer and input are running again. The save button is
    // refreshed a second time because its first update came before the new game and the restored
    // show.
    if (replay) {
        files.UpdateSaveButton();
        game.Restart();
    }
}

// Explore goes on to ShowOnScene by itself through a posted command. In the challenge the caller
// chooses what follows: AfterSolved posts kShowOnScene, while OnNext and ChangeLevel move on to
// the next problem.
void CloseSchedule(Pane &pane, const AirShowSession &session, AirGame &game, AirFleet &fleet,
                   AirSceneButtons &buttons, AirShowDialogs &dialogs, AirShowFiles &files) {
    pane.BeginBusy();
    // There may be no board, so it is checked. Where there is one, the pane is updated at once so
    // that the hidden board is drawn before the dialogs close.
    if (AScheduleBoard *board = fleet.GetScheduleBoard()) {
        board->HideAll(true);
        pane.Update();
    }
    game.Suspend();
    dialogs.CloseAll();
    pane.SetScheduleView(false);
    if (session.mode == Pane::kExplore) {
        ::PostCommand(&pane, Pane::kShowOnScene);
        buttons.ShowExploreButtons(true);
        files.UpdateOpenButton();
        files.UpdateSaveButton();
    }
}

// The challenge builds its planes here, while explore already has them from EnterExploreMode and
// only needs its controls hidden and the gauges that OpenExploreLog hid shown again. The tracker
// is rebuilt before the task list is taken from the game.
void ShowOnScene(Pane &pane, const AirShowSession &session, AirGame &game, AirFleet &fleet,
                 AirSceneButtons &buttons) {
    pane.ForgetTaskList();
    game.RebuildTracker();
    if (session.mode == Pane::kChallenge) {
        BuildChallengeScene(session, game, fleet, buttons);
    } else if (session.mode == Pane::kExplore) {
        HideControls(fleet, buttons);
        fleet.SetGaugesVisible(true, true);
    }
    fleet.ShowTaskList(game.GetTaskList());
    // In explore, help can close the flight log and lead here while helpPlaying is still 1. The
    // show is then not started, and AfterExploreHelp brings the scene to its stopped state later.
    if (session.helpPlaying == 0) {
        game.Restart();
    }
    if (session.mode == Pane::kChallenge) {
        buttons.ShowHelpButtons(true);
    }
    ResumeTimer(pane);
}

// One request to open is swallowed if the introduction was interrupted, help is playing or the
// pane is being left. For example, a press on exit during the introduction sets introInterrupted
// to 1, and the open that EnterChallengeMode posts is then dropped. All three flags are cleared,
// so the next request opens the schedule.
void OpenSchedule(Pane &pane, AirShowSession &session, AirShowDialogs &dialogs) {
    if (session.introInterrupted != 0 || session.helpPlaying != 0 || session.leaving != 0) {
        session.introInterrupted = 0;
        session.helpPlaying = 0;
        session.leaving = 0;
        return;
    }
    // The busy state begun here ends in OnSimulatorIn, for either mode.
    pane.BeginBusy();
    pane.SetScheduleView(true);
    dialogs.OpenSchedule();
}

// Hides the scene piece by piece for the log. CloseSchedule later brings back explore's buttons,
// and ShowOnScene brings back the gauges.
void OpenExploreLog(Pane &pane, AirFleet &fleet, AirSceneButtons &buttons,
                    AirShowDialogs &dialogs) {
    pane.BeginBusy();
    pane.StopAll();
    pane.SetScheduleView(true);
    HideControls(fleet, buttons);
    buttons.ShowExploreButtons(false);
    if (AScheduleBoard *board = fleet.GetScheduleBoard()) {
        board->HideAll(true);
    }
    fleet.SetGaugesVisible(false, false);
    dialogs.OpenExploreLog(kExploreLogRows);
    ResumeTimer(pane);
}

// Leaves the timer stopped. Both callers, OnNext and ChangeLevel, go on to kWaitThenNext, and
// NextProblem resumes the timer at the end of that path.
void ClearScene(Pane &pane, const AirShowSession &session, AirGame &game, AirFleet &fleet,
                AirSceneButtons &buttons, AirShowDialogs &dialogs, AirShowFiles &files) {
    pane.StopAll();
    fleet.Delete();
    buttons.DeleteNextButton();
    buttons.SetPlaybackButtons(0);
    game.SetState(AirGame::kIdle);
    CloseSchedule(pane, session, game, fleet, buttons, dialogs, files);
}

void OnSimulatorIn(Pane &pane, const AirShowSession &session, AirGame &game,
                   AirSceneButtons &buttons, AirShowDialogs &dialogs) {
    if (session.mode == Pane::kChallenge) {
        // A problem may come with a show that fills the log beforehand. An id of 0 or a resource
        // that is not found is passed over silently, while one that is found but cannot be read is
        // reported.
        if (session.settings.showId != 0 &&
            FindResourceInChain(kShowResourceType, session.settings.showId) != 0) {
            // The game's queue serves as scratch space here: the show is read into it, copied to
            // the log, and the queue is cleared again so that the problem's commands do not stay
            // in it.
            AGameCommandList &commands = game.GetQueue();
            if (!ReadGameResource(commands, session.settings.showId)) {
                TellNotAShow(pane.GetApplication());
            }
            if (AFlightLog *log = dialogs.GetFlightLog()) {
                log->FillFromCommands(commands);
            }
            commands.Clear();
        }
        // The same id stands in both tables. This call runs the done step, SimulatorInDone, which
        // starts the spoken introductions. Explore has none and skips it.
        pane.OnMediaDone(Pane::kSimulatorIn);
    }
    buttons.ShowHelpButtons(true);
    if (session.mode == Pane::kExplore) {
        if (AFlightLog *log = dialogs.GetFlightLog()) {
            // In explore the queue holds the player's own show, so the log is filled from it and
            // the queue is kept.
            log->FillFromCommands(game.GetQueue());
        }
    }
    pane.EndBusy();
}

void StartHelp(Pane &pane, AirShowSession &session, AirFleet &fleet, AirShowDialogs &dialogs) {
    XBusyCursor busy(fw::kWaitCursor);
    pane.StopAll();
    fleet.SilenceSounds();
    // This must be set before the flight log is told to close further down, because ShowOnScene
    // reads it to decide whether to start the show.
    session.helpPlaying = 1;
    pane.RewindSequenceAnimation();
    pane.ShowSequenceAnimation(true);
    FadeScreen(pane);
    if (session.mode == Pane::kChallenge) {
        // The done command carries the way back: the challenge ends in AfterChallengeHelp and
        // explore in AfterExploreHelp, which hide the animation and clear helpPlaying.
        pane.PlayMedia(Pane::kChallengeHelp, Pane::kChallengeHelpDone);
        return;
    }
    if (session.mode == Pane::kExplore) {
        if (AFlightLog *log = dialogs.GetFlightLog()) {
            log->ProcessCommand(Pane::kCloseSchedule, &pane);
        }
        pane.PlayMedia(Pane::kExploreHelp, Pane::kExploreHelpDone);
    }
}

void HideHelp(Pane &pane) {
    XBusyCursor busy(fw::kWaitCursor);
    pane.ShowSequenceAnimation(false);
    FadeScreen(pane);
}

void ResumeAfterHelp(Pane &pane, AirShowSession &session, AirGame &game) {
    ResumeTimer(pane);
    game.Resume();
    session.helpPlaying = 0;
}

// ---- The command table's own steps -----------------------------------------------------------

void Exit(Pane &pane, AirShowSession &session) {
    CountSolvedProblem(session, pane.GetProblemManager());
    // The flag is raised before the posted callbacks run, so a request to open the schedule that
    // still arrives is dropped by OpenSchedule.
    session.leaving = 1;
    RunPostedCallbacks();
    if (XApplication *app = pane.GetApplication()) {
        app->GoToModule(Pane::kIslandModule);
    }
}

// The plane, level and trick buttons.
void OnPlaneControl(AirGame &game, AirFleet &fleet, int32_t command) {
    // Each group of buttons has consecutive ids, and the offset from the group's first id is the
    // level or trick number. If kLevelButton is 20200, as the layout's kLevelCommand is, command
    // 20202 becomes AddCommand(2, 2). Tricks use code 9 in the same way.
    const bool level =
        command >= Pane::kLevelButton && command < Pane::kLevelButton + AirFleet::kLevelCount;
    const bool trick =
        command >= Pane::kTrickButton && command < Pane::kTrickButton + AirFleet::kTrickCount;
    // The selected planes are added to the pending command first, and AddCommand then completes
    // it. A press on a plane button fails both range tests and only refreshes the action buttons
    // below, as does a level or trick with no plane selected.
    if ((level || trick) && fleet.AnyPlaneSelected()) {
        fleet.ForEachSelectedPlane([&game](int32_t plane) { game.AddPlaneToPending(plane); });
        game.AddCommand(
            level ? 2 : 9,
            static_cast<uint16_t>(command - (level ? Pane::kLevelButton : Pane::kTrickButton)));
    }
    fleet.ShowActionButtons(fleet.AnyPlaneSelected());
}

// Only the teardown happens here, and the entry into explore is posted. The mode has not changed
// yet, so on leaving the challenge CloseSchedule takes its non-explore path and does not post
// kShowOnScene.
void OnExploreMode(Pane &pane, AirShowSession &session, AirFleet &fleet, AirSceneButtons &buttons) {
    pane.StopAll();
    fleet.Delete();
    buttons.DeleteNextButton();
    CountSolvedProblem(session, pane.GetProblemManager());
    pane.HandleCommand(Pane::kCloseSchedule, &pane);
    ::PostCommand(&pane, Pane::kEnterExplore);
}

// Works as the level and trick buttons do, with code 4 and a fixed argument of 0, as there is no
// variant to choose.
void OnRefuel(AirGame &game, AirFleet &fleet) {
    fleet.ForEachSelectedPlane([&game](int32_t plane) { game.AddPlaneToPending(plane); });
    game.AddCommand(4, 0);
    fleet.ShowActionButtons(fleet.AnyPlaneSelected());
}

void OnNext(Pane &pane, const AirShowSession &session, AirGame &game, AirFleet &fleet,
            AirSceneButtons &buttons, AirShowDialogs &dialogs, AirShowFiles &files) {
    ClearScene(pane, session, game, fleet, buttons, dialogs, files);
    // Both branches lead to kWaitThenNext. After a solved problem it is handed to MaybeAwardClue
    // as the done command, otherwise its step runs directly.
    if (session.settings.solved != 0) {
        pane.MaybeAwardClue(Pane::kWaitThenNext, 0);
    } else {
        pane.OnMediaDone(Pane::kWaitThenNext);
    }
}

void OnNewShow(Pane &pane, AirGame &game, AirFleet &fleet, AirSceneButtons &buttons,
               AirShowFiles &files) {
    pane.StopAll();
    pane.ForgetTaskList();
    game.NewGame();
    fleet.ShowTaskList(game.GetTaskList());
    files.UpdateSaveButton();
    ResetControls(fleet, buttons, true);
    pane.SetScheduleFull(0);
    ResumeTimer(pane);
    game.Resume();
}

// Outside explore the next button comes back for the replay.
void ShowNextButton(const AirShowSession &session, AirSceneButtons &buttons) {
    FWButton *next = buttons.GetButton(Pane::kNext);
    if (session.mode != Pane::kExplore && next != nullptr) {
        next->SetState(FWButton::kNormal, true);
    }
}

void OnPlay(Pane &pane, const AirShowSession &session, AirGame &game, AirFleet &fleet,
            AirSceneButtons &buttons) {
    ShowNextButton(session, buttons);
    pane.StopAll();
    game.Restart();
    HideControls(fleet, buttons);
    // HideControls has just set the playback buttons to 0, so this has to come after it.
    buttons.SetPlaybackButtons(2);
    ResumeTimer(pane);
    buttons.SetPlaybackButtons(2);
}

void OnStop(Pane &pane, const AirShowSession &session, AirGame &game, AirFleet &fleet,
            AirSceneButtons &buttons) {
    ShowNextButton(session, buttons);
    StopPlayback(pane, session, game, fleet, buttons);
    buttons.SetPlaybackButtons(1);
}

void OnHangar(Pane &pane, AirShowSession &session, AirGame &game, AirFleet &fleet,
              AirSceneButtons &buttons, AirShowDialogs &dialogs) {
    StopPlayback(pane, session, game, fleet, buttons);
    // This flag and the adult switch stay changed for as long as the hangar is open, and
    // OnHangarClosed restores both. The cast gives null for any other kind of application, and the
    // switch is then left alone.
    session.gaugesCovered = true;
    if (auto *app = dynamic_cast<FFarwindApp *>(pane.GetApplication())) {
        app->AllowAdultSwitch(0);
    }
    dialogs.OpenHangar();
}

void OnFlightLogClosed(Pane &pane, const AirShowSession &session, AirGame &game) {
    pane.EndBusy();
    if (session.mode == Pane::kExplore) {
        // The full mark is only ever cleared here, and only when the queue has room. A queue that
        // is still full keeps the mark it has.
        if (!game.IsQueueFull()) {
            pane.SetScheduleFull(0);
        }
        pane.ResumeAmbient();
    }
}

void OnHangarClosed(Pane &pane, AirShowSession &session, AirGame &game, AirFleet &fleet,
                    AirShowDialogs &dialogs) {
    dialogs.ForgetHangar();
    session.gaugesCovered = false;
    // The gauge is redrawn after gaugesCovered has been cleared, so that it is no longer treated
    // as covered when it draws.
    if (FuelGauge *gauge = fleet.GetFuelGauge(5)) {
        gauge->Invalidate(true);
    }
    if (auto *app = dynamic_cast<FFarwindApp *>(pane.GetApplication())) {
        app->AllowAdultSwitch(1);
    }
    fleet.ShowPlaneButtons(true);
    game.Resume();
    ResumeTimer(pane);
    pane.ResumeAmbient();
}

// ---- The show files' and the grow slide's commands -------------------------------------------

void OnOpenShow(Pane &pane, AirGame &game, AirShowFiles &files) {
    pane.PauseAmbient();
    files.OpenShow();
    if (!game.IsQueueFull()) {
        pane.SetScheduleFull(0);
    }
    pane.ResumeAmbient();
}

void OnSaveShow(Pane &pane, AirShowFiles &files) {
    pane.PauseAmbient();
    files.SaveShow();
    // Saving can change what there is to open, so the open button is brought up to date
    // afterwards.
    files.UpdateOpenButton();
    pane.ResumeAmbient();
}

void OnSampleShow(AirShowFiles &files) {
    files.StepSample();
}

void OpenGrowSlide(AirGrowSlide &slide) {
    slide.Open();
}

void OnGrowSlideChanged(AirGrowSlide &slide) {
    slide.OnChanged();
}

void OnGrowSlideUnchanged(AirGrowSlide &slide) {
    slide.OnUnchanged();
}

// Plane, level and trick buttons have no rows because RunCommand handles their id ranges before it
// looks here.
const CommandStep<Pane> kCommandSteps[] = {
    {Pane::kGrowSlide, Bound<OpenGrowSlide>},
    {kGrowSlideChanged, Bound<OnGrowSlideChanged>},
    {kGrowSlideUnchanged, Bound<OnGrowSlideUnchanged>},
    {Pane::kOpenShow, Bound<OnOpenShow>},
    {Pane::kSaveShow, Bound<OnSaveShow>},
    {Pane::kSampleShow, Bound<OnSampleShow>},
    {Pane::kExit, Bound<Exit>},
    {Pane::kChallengeMode, Bound<EnterChallengeMode>},
    {Pane::kExploreMode, Bound<OnExploreMode>},
    {Pane::kRefuel, Bound<OnRefuel>},
    {Pane::kNextProblem, Bound<NextProblem>},
    {Pane::kCloseSchedule, Bound<CloseSchedule>},
    {Pane::kShowOnScene, Bound<ShowOnScene>},
    {Pane::kEnterExplore, Bound<EnterExploreMode>},
    {Pane::kOpenSchedule, Bound<OpenSchedule>},
    {Pane::kNext, Bound<OnNext>},
    {Pane::kHelp, Bound<StartHelp>},
    {Pane::kFlightLog, Bound<OpenExploreLog>},
    {Pane::kNewShow, Bound<OnNewShow>},
    {Pane::kPlay, Bound<OnPlay>},
    {Pane::kStop, Bound<OnStop>},
    {Pane::kHangar, Bound<OnHangar>},
    {Pane::kSimulatorIn, Bound<OnSimulatorIn>},
    {Pane::kFlightLogClosed, Bound<OnFlightLogClosed>},
    {Pane::kHangarClosed, Bound<OnHangarClosed>},
};

// ---- The media-done table's steps ------------------------------------------------------------

void StartModule(Pane &pane) {
    // Both kinds of introduction name kIntroDone as their done command, and its row runs
    // EnterChallengeMode, so the introduction leads into the challenge.
    if (pane.GetVisitCount() == 1) {
        pane.PlayMedia(Pane::kFirstVisitIntro, Pane::kIntroDone);
    } else {
        const int32_t id = Pane::kFirstVisitIntro + Random(Pane::kLaterVisitCount);
        if (pane.HasIntroSound(id)) {
            pane.PlayIntroSound(id, Pane::kIntroDone);
        }
    }
}

// After a pause of 1000 ms the two commands are posted in this order so that the new problem is
// set up before its schedule opens.
void WaitThenNext(Pane &pane) {
    pane.Delay(kNextDelayMs);
    ::PostCommand(&pane, Pane::kNextProblem);
    ::PostCommand(&pane, Pane::kOpenSchedule);
}

// CloseSchedule posts kShowOnScene only in explore, so the challenge has to ask for it here.
void AfterSolved(Pane &pane) {
    pane.HandleCommand(Pane::kCloseSchedule, &pane);
    ::PostCommand(&pane, Pane::kShowOnScene);
}

// Only the state goes back to filling the queue. The log and the commands are not touched here, so
// the player carries on with the same problem.
void AfterFailed(AirGame &game) {
    game.SetState(AirGame::kFillingQueue);
    PlayChannelSound(Pane::kRetrySound);
}

void AfterChallengeHelp(Pane &pane, AirShowSession &session, AirGame &game) {
    HideHelp(pane);
    ResumeAfterHelp(pane, session, game);
}

void AfterExploreHelp(Pane &pane, AirShowSession &session, AirGame &game, AirFleet &fleet,
                      AirSceneButtons &buttons) {
    HideHelp(pane);
    // Help may have closed the log and left the scene without starting its show, so the show is
    // skipped to its end and the controls are put in their stopped state before the game resumes.
    StopPlayback(pane, session, game, fleet, buttons);
    ResumeAfterHelp(pane, session, game);
}

// Several recordings may follow one another, and only the last carries kInputReady, so editing
// opens after the final note. A first problem of kind 2 with limited fuel and both notes due plays
// the fuel introduction, the kind 2 introduction, the kind 2 reminder, the in-the-air note and
// then the short-fuel note.
void AfterHint(Pane &pane, AirShowSession &session) {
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
    // Reached in explore, with the grow slide open, or when neither note is due. No recording
    // carries kInputReady in these cases, so it is raised directly.
    pane.OnMediaDone(Pane::kInputReady);
}

void AfterFirstIntro(Pane &pane, AirShowSession &session, AirShowDialogs &dialogs) {
    if (session.mode != Pane::kExplore) {
        // Only an AQAFlightLog has a hint button, so the cast skips any other log as well as a
        // missing one.
        if (auto *log = dynamic_cast<AQAFlightLog *>(dialogs.GetFlightLog())) {
            if (FWButton *hint = log->GetHintButton()) {
                hint->SetState(FWButton::kDimmed, true);
            }
        }
        CProblemManager *problems = pane.GetProblemManager();
        // The hint is explained once, and only at level 0. Its done command runs AfterHint, so
        // both ways out of this step reach the same place.
        if (session.hintIntroSaid == 0 && problems != nullptr && problems->GetLevel() == 0) {
            session.hintIntroSaid = 1;
            pane.PlayMedia(Pane::kHintIntro, Pane::kAfterHint);
            return;
        }
    }
    AfterHint(pane, session);
}

// The simulator is in: the first problem's introduction comes once, before the hint's.
void SimulatorInDone(Pane &pane, AirShowSession &session, AirShowDialogs &dialogs) {
    // In the challenge the done commands form a chain: kSimulatorIn, kAfterFirstIntro, kAfterHint,
    // kInputReady. A step with nothing to say calls the next one directly, so the chain still
    // reaches InputReady.
    if (session.mode != Pane::kExplore && session.firstProblemIntroPending != 0) {
        pane.PlayMedia(Pane::kFirstProblemIntro, Pane::kAfterFirstIntro);
        session.firstProblemIntroPending = 0;
        return;
    }
    AfterFirstIntro(pane, session, dialogs);
}

void InputReady(AirShowDialogs &dialogs) {
    if (AFlightLog *log = dialogs.GetFlightLog()) {
        log->UnlockEditing();
        log->ResetButtons();
    }
}

const CommandStep<Pane> kDoneSteps[] = {
    {Pane::kModuleStart, Bound<StartModule>},
    {Pane::kIntroDone, Bound<EnterChallengeMode>},
    {Pane::kWaitThenNext, Bound<WaitThenNext>},
    {Pane::kSolvedDone, Bound<AfterSolved>},
    {Pane::kFailedDone, Bound<AfterFailed>},
    {Pane::kChallengeHelpDone, Bound<AfterChallengeHelp>},
    {Pane::kExploreHelpDone, Bound<AfterExploreHelp>},
    {Pane::kSimulatorIn, Bound<SimulatorInDone>},
    {Pane::kAfterFirstIntro, Bound<AfterFirstIntro>},
    {Pane::kAfterHint, Bound<AfterHint>},
    {Pane::kInputReady, Bound<InputReady>},
};

// ---- The press rule --------------------------------------------------------------------------

// A press on exit or explore during the introduction interrupts it.
void NoteIntroInterrupted(const XPoint &where, AirShowSession &session, AirSceneButtons &buttons) {
    // The mode is kNoMode only until the first mode is entered, which is how the introduction is
    // recognized.
    if (session.mode != Pane::kNoMode) {
        return;
    }
    for (FWButton *button :
         {buttons.GetButton(Pane::kExit), buttons.GetButton(Pane::kExploreMode)}) {
        if (button != nullptr && button->IsVisible() && button->HitTest(where)) {
            session.introInterrupted = 1;
        }
    }
}

int Press(Pane &pane, const XEvent &event, AirShowSession &session, AirSceneButtons &buttons,
          AirShowSpeech &speech, AirShowDialogs &dialogs) {
    const XPoint where = event.GetWhere();
    // Noted before the media is stopped, so that the flag is already up for whatever the end of
    // the introduction sets off.
    NoteIntroInterrupted(where, session, buttons);
    // With the grow slide open the press goes straight to the layers, and speech and media are
    // left running.
    if (session.growSlideOpen != 0) {
        return pane.XLayerPane::HandleMouseDown(event);
    }
    pane.StopMedia(1);
    speech.Stop(0);
    if (CToolTipManager *tips = pane.GetToolTips()) {
        tips->OnMouseDown(where);
    }
    // During help a press only hides the animation and is used up, so no button beneath it reacts.
    // helpPlaying stays set until the help's done step clears it.
    if (session.helpPlaying != 0) {
        pane.ShowSequenceAnimation(false);
        return 1;
    }
    // Buttons and other layers get the press first. The replay and locked-log rules apply only to
    // a press that none of them took.
    if (const int handled = pane.XLayerPane::HandleMouseDown(event); handled != 0) {
        return handled;
    }
    // A press during a replay ends it; one on a locked flight log finishes the show at once.
    const AirGame *game = pane.GetGame();
    if (game != nullptr && game->GetState() == AirGame::kReplaying) {
        ::PostCommand(&pane, session.mode == Pane::kExplore ? Pane::kStop : Pane::kNext);
        return 1;
    }
    AFlightLog *log = dialogs.GetFlightLog();
    if (log != nullptr && log->IsLocked()) {
        ::PostCommand(log, Pane::kFinishShow);
        return 1;
    }
    return 0;
}

} // namespace

namespace airshowsteps {

bool RunCommand(AirShowPane &pane, int32_t command) {
    const bool plane =
        command >= Pane::kPlaneButton && command < Pane::kPlaneButton + kAirShowPlaneCount;
    const bool level =
        command >= Pane::kLevelButton && command < Pane::kLevelButton + AirFleet::kLevelCount;
    const bool trick =
        command >= Pane::kTrickButton && command < Pane::kTrickButton + AirFleet::kTrickCount;
    // These ids carry a plane, level or trick number, so they are matched by range rather than by
    // one row each. The game pointer is used unchecked, so the engine must exist by now.
    if (plane || level || trick) {
        OnPlaneControl(*pane.GetGame(), pane.GetFleet(), command);
        return true;
    }
    return RunCommandStep(kCommandSteps, command, pane);
}

bool RunDone(AirShowPane &pane, int32_t doneCommand) {
    return RunCommandStep(kDoneSteps, doneCommand, pane);
}

int RunPress(AirShowPane &pane, const XEvent &event) {
    // The pieces are passed by hand because Press takes an event and returns a result, while a
    // bound step takes only the pane and returns nothing.
    return Press(pane, event, pane.GetSession(), pane.GetSceneButtons(), pane.GetSpeech(),
                 pane.GetDialogs());
}

// Follows the same path as OnNext but offers no clue, even if the current problem was solved. The
// next problem comes from NextProblem after the usual pause.
void ChangeLevel(AirShowPane &pane) {
    Bound<ClearScene>(pane);
    pane.OnMediaDone(Pane::kWaitThenNext);
}

} // namespace airshowsteps
