/*
 * Passes the engine's reports on to speech, plane animations, fuel gauges, buttons, the schedule,
 * the flight log and the simulator. Events and signals come in as numbers and are sorted in
 * OnPlaneEvent and OnEngineSignal. Dialogs and some scene parts may be absent, so their pointers
 * are tested before use. The session's mode decides what follows the end of a flight, and the
 * engine can ask here about speech, mode and open dialogs.
 */
#include "activities/airshow/engine/AirGameReports.h"

#include "activities/airshow/AirShowPaneLayout.h"
#include "activities/airshow/AirShowSession.h"
#include "activities/airshow/MAirShowPane.h"
#include "activities/airshow/dialogs/AirShowDialogs.h"
#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/AGameCommandList.h"
#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/files/AirShowFiles.h"
#include "activities/airshow/log/AFlightLog.h"
#include "activities/airshow/planes/AirFleet.h"
#include "activities/airshow/planes/FuelGauge.h"
#include "activities/airshow/planes/PlaneAnimation.h"
#include "activities/airshow/scene/ALighthouse.h"
#include "activities/airshow/scene/ARecordingIndicator.h"
#include "activities/airshow/scene/AirButton.h"
#include "activities/airshow/scene/AirSceneButtons.h"
#include "activities/airshow/scene/AirShowSpeech.h"
#include "activities/airshow/schedule/AScheduleBoard.h"
#include "activities/airshow/schedule/AScheduleDialog.h"
#include "activities/airshow/schedule/ATask.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "activities/airshow/simulator/ASimulator.h"
#include "game/FWButton.h"
#include "game/FarwindPane.h"

using namespace airshowlayout;

namespace {

constexpr int32_t kGameIdleSignal = 7;
constexpr int32_t kClearanceSignal = 8;

} // namespace

AirGameReports::AirGameReports(MAirShowPane &scene, AirFleet &fleet, AirSceneButtons &buttons,
                               AirShowDialogs &dialogs, AirShowFiles &files)
    : scene_(scene), fleet_(fleet), buttons_(buttons), dialogs_(dialogs), files_(files) {}

void AirGameReports::SayEvent(int32_t event, int32_t plane, int32_t value) {
    scene_.GetSpeech().SayEvent(event, plane, value);
}

// Events without a case of their own go to the plane's animation with their value. The fourth
// argument is not used.
void AirGameReports::OnPlaneEvent(int32_t event, int32_t plane, int32_t value, int32_t) {
    PlaneAnimation *animation = fleet_.GetPlane(plane);
    FuelGauge *gauge = fleet_.GetFuelGauge(plane);
    AirGame *game = scene_.GetGame();
    switch (event) {
    // Here the plane argument carries a signal number and not a plane, so it goes on as the kind.
    case 5:
        OnEngineSignal(plane, value);
        break;
    case 6: {
        // Without a game the state counts as 0, so the simulator is left out and the gauge alone
        // is set.
        const int32_t state = game != nullptr ? game->GetState() : 0;
        if ((state == AirGame::kPlayingShow || state == AirGame::kApplyingShow) &&
            dialogs_.GetSimulator() != nullptr) {
            dialogs_.GetSimulator()->SetFuel(plane, value);
        }
        if (gauge != nullptr) {
            gauge->SetFuel(value);
        }
        break;
    }
    case 7: {
        scene_.GetSpeech().SayEvent(AirShowSpeech::kRanDry, plane, 0);
        if (animation != nullptr) {
            animation->OnPlaneEvent(7, 0);
        }
        if (gauge != nullptr) {
            gauge->StartFlashing();
        }
        const int32_t taken = game != nullptr ? game->GetTaken() : 0;
        // In explore mode the command just taken is marked too. Tasks are indexed from 0, so after
        // five commands the mark goes on task 4. A count above 0 also means game is not null,
        // which is why it is used here without a test.
        if (scene_.GetSession().mode == AirShowSession::kExplore && taken > 0) {
            if (ATaskList *tasks = game->GetTaskList()) {
                if (ATask *task = tasks->GetTask(taken - 1)) {
                    task->SetBadgeKind(3);
                }
            }
            if (AGameCommand *last = game->GetQueue().GetLastTaken()) {
                last->SetStatus(3);
            }
        }
        break;
    }
    // SkipToEnd sends this for a plane it had to bring down dry; the gauge flashes, with no speech
    // or animation.
    case 11:
        if (gauge != nullptr) {
            gauge->StartFlashing();
        }
        break;
    default:
        if (animation != nullptr) {
            animation->OnPlaneEvent(event, value);
        }
        break;
    }
}

// Value 0 of the idle signal means the engine is flying: ambient play pauses and the hangar button
// stays off until a nonzero value comes. Kinds other than these two are ignored.
void AirGameReports::OnEngineSignal(int32_t kind, int32_t value) {
    if (kind == kGameIdleSignal) {
        if (value == 0) {
            scene_.GetScenePane().PauseAmbient();
            buttons_.SetPlaybackButtons(2);
            buttons_.EnableHangarButton(false);
        } else {
            scene_.GetScenePane().ResumeAmbient();
            buttons_.SetPlaybackButtons(1);
            buttons_.EnableHangarButton(true);
        }
    } else if (kind == kClearanceSignal) {
        if (ALighthouse *lighthouse = buttons_.GetLighthouse()) {
            lighthouse->SetBeam(static_cast<int16_t>(value));
        }
    }
}

void AirGameReports::ShowPlaneButtons(bool show) {
    fleet_.ShowPlaneButtons(show);
}

void AirGameReports::HoldPlaneButton(int32_t plane) {
    fleet_.HoldPlaneButton(plane);
}

void AirGameReports::HidePlaneButton(int32_t plane) {
    fleet_.HidePlaneButton(plane);
}

// A kind and value that have no button are passed over.
void AirGameReports::PressCommandButton(uint32_t kind, int32_t value) {
    if (AirButton *button = fleet_.CommandButton(kind, value)) {
        button->SetState(FWButton::kPressed, true);
    }
}

void AirGameReports::HideCommandButton(uint32_t kind, int32_t value) {
    if (AirButton *button = fleet_.CommandButton(kind, value)) {
        button->SetState(FWButton::kHidden, true);
    }
}

void AirGameReports::RefreshSchedule() {
    if (AScheduleBoard *board = fleet_.GetScheduleBoard()) {
        board->Refresh();
    }
    files_.UpdateSaveButton();
}

void AirGameReports::SetScheduleFull(int32_t full) {
    ARecordingIndicator *indicator = buttons_.GetRecordingIndicator();
    if (indicator == nullptr) {
        return;
    }
    // The engine reports full again for each further command, so the media plays just on the
    // change to full. The test has to come before SetFull.
    if (full != 0 && !indicator->IsFull()) {
        scene_.PlayMedia(kScheduleFullMedia, kNoDoneCommand);
    }
    indicator->SetFull(full != 0);
}

// The log is locked first, then opened again in explore mode or after a failed challenge, so a
// solved challenge leaves it locked.
void AirGameReports::OnFlightEnded(bool solved) {
    AirShowSession &session = scene_.GetSession();
    if (AirGame *game = scene_.GetGame()) {
        // The engine stays in kPlayingShow with its queue used up, so without this the next tick
        // would report the end again.
        game->Suspend();
    }
    AFlightLog *log = dialogs_.GetFlightLog();
    if (log != nullptr) {
        log->LockEditing();
        if (solved) {
            log->DimButtons();
        } else {
            log->ResetButtons();
        }
    }
    if (session.mode == AirShowSession::kChallenge) {
        if (!solved) {
            if (AScheduleDialog *schedule = dialogs_.GetSchedule()) {
                // Undoes the DisableDrag made when the show began to play.
                schedule->EnableDrag();
            }
            scene_.PlayMedia(session.settings.kind == 2 ? kFailedKind2Media : kFailedKind1Media,
                             kFailedDoneCommand);
            if (log != nullptr) {
                log->EnableEditing();
            }
            buttons_.ShowHelpButtons(true);
        } else {
            if (log != nullptr) {
                scene_.PlayMedia(kSolvedMedia, kSolvedDoneCommand);
            }
            // Set even when no log is open, though the media needs one.
            session.settings.solved = 1;
        }
    } else if (session.mode == AirShowSession::kExplore) {
        if (log != nullptr) {
            log->EnableEditing();
        }
        buttons_.ShowHelpButtons(true);
    }
}

// The pane is updated before the delay, so the wait holds on the final scene and the next command
// follows it.
void AirGameReports::OnPlaybackEnded() {
    FarwindPane &pane = scene_.GetScenePane();
    pane.Update();
    scene_.Delay(kReplayEndDelayMs);
    pane.HandleCommand(kNextCommand, &pane);
}

bool AirGameReports::IsSpeaking() const {
    return scene_.GetSpeech().IsSpeaking();
}

bool AirGameReports::IsExploreMode() const {
    return scene_.GetSession().mode == AirShowSession::kExplore;
}

// The settings' kind serves directly as the task list's mode, so the two must share their numbers.
int32_t AirGameReports::GetTaskListMode() const {
    return scene_.GetSession().settings.kind;
}

// Null while no log is open, which the engine tests for.
AirGameFlightLog *AirGameReports::GetFlightLog() {
    return dialogs_.GetFlightLog();
}

AirGameSchedule *AirGameReports::GetScheduleDialog() {
    return dialogs_.GetSchedule();
}

AirGameSimulator *AirGameReports::GetSimulator() {
    return dialogs_.GetSimulator();
}
