/*
 * Plays one command as a small state machine that the engine's ticks drive through Step. Start and
 * Carry act on the command, Show reads the status it has after Carry, and Match and Finish hand
 * the flight record passed to Execute on to the task list. The order matters, since each later
 * step uses what an earlier one left behind. busy_ ends the run, cleared in Finish or sooner
 * through Over.
 */
#include "activities/airshow/engine/CommandRun.h"

#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/APlaneState.h"
#include "activities/airshow/engine/AirGameFlightLog.h"
#include "activities/airshow/engine/AirGameSchedule.h"
#include "activities/airshow/engine/AirGameSimulator.h"
#include "activities/airshow/engine/CommandRunEngine.h"
#include "activities/airshow/engine/MAirGameReports.h"
#include "activities/airshow/schedule/ATaskList.h"

CommandRun::CommandRun(CommandRunEngine *engine, AGameCommand *command)
    : engine_(engine), command_(command) {}

CommandRun::~CommandRun() = default;

bool CommandRun::Silent() const {
    // A show applied at once goes through the same steps, with the start and result sounds left
    // out.
    return engine_->GetState() == CommandRunEngine::kApplyingShow;
}

void CommandRun::Over() {
    // With 50 ms in place of 330 the engine need not wait a full command's time after a row that
    // ended early.
    engine_->SetTickPeriod(CommandRunEngine::kQuickPeriod);
    busy_ = false;
}

void CommandRun::Step() {
    if (!busy_) {
        return;
    }
    // step_ moves on before the step runs: the first call runs Start and leaves GetStep at 1, the
    // fifth finds 4 and falls to Finish.
    switch (step_++) {
    case 0:
        Start();
        break;
    case 1:
        Carry();
        break;
    case 2:
        Show();
        break;
    case 3:
        Match();
        break;
    default:
        Finish();
        break;
    }
}

void CommandRun::Start() {
    if (command_->HasEffect()) {
        if (!Silent()) {
            engine_->PlayEngineSound(sound_, CommandRunEngine::kCommandStartSound, 0);
        }
        engine_->SetTickPeriod(CommandRunEngine::kCommandPeriod);
    } else {
        Over();
    }
    // The pointer moves on for a command without effect and with the log closed too, so the row
    // count keeps pace with the commands.
    const int32_t row = engine_->NextPointerRow();
    if (AirGameFlightLog *log = engine_->GetOwner()->GetFlightLog()) {
        log->SetPointerRow(row);
    }
}

void CommandRun::Carry() {
    if (command_->HasEffect()) {
        // The result is not used here; Show learns of a refusal from the command's status.
        engine_->Execute(*command_, record_);
    } else {
        Over();
    }
}

void CommandRun::Show() {
    MAirGameReports *owner = engine_->GetOwner();
    if (command_->IsFailed()) {
        // The refused row's check left its message waiting ("Choose a plane first."): it is
        // said now, at its own row, rather than after the next row's flight, or never when the
        // refused row is the show's last.
        engine_->ReportMessage();
        Over();
        return;
    }
    AirGameSimulator *simulator = owner->GetSimulator();
    AirGameFlightLog *log = owner->GetFlightLog();
    if (simulator != nullptr) {
        simulator->ShowCommand(*command_);
    }
    if (command_->HasEffect()) {
        if (log != nullptr) {
            log->SetCurrentRowMarker(command_->GetStatus());
        }
        if (!Silent()) {
            const bool failed = command_->IsFailed() || command_->IsCutShort();
            engine_->PlayEngineSound(sound_,
                                     failed ? CommandRunEngine::kCommandFailedSound
                                            : CommandRunEngine::kCommandFlownSound,
                                     0);
        }
    }
    engine_->ReportMessage();
    // Running dry is learnt from the simulator, so with it closed no plane is grounded here.
    if (simulator == nullptr) {
        return;
    }
    for (int32_t plane = 0; plane < CommandRunEngine::kPlaneCount; ++plane) {
        // Asking clears the flag, so the plane must be grounded in this same pass; asking again
        // would not bring the report back.
        if (!simulator->TakeOutOfFuel(plane)) {
            continue;
        }
        simulator->GroundPlane(plane);
        APlaneState *state = engine_->GetPlane(plane);
        state->HandleEvent(APlaneState::kChangeAltitude, 0);
        state->Settle();
        if (log != nullptr) {
            log->SetCurrentRowMarker(AGameCommand::kCutShort);
        }
        command_->SetStatus(AGameCommand::kCutShort);
    }
}

void CommandRun::Match() {
    MAirGameReports *owner = engine_->GetOwner();
    ATaskList *tasks = engine_->GetTaskList();
    if (owner->IsExploreMode() || tasks == nullptr) {
        // The run stays busy, so Finish still comes on the next tick.
        return;
    }
    tasks->Match(record_);
    if (AirGameSchedule *schedule = owner->GetScheduleDialog()) {
        schedule->Refresh();
    }
}

void CommandRun::Finish() {
    MAirGameReports *owner = engine_->GetOwner();
    ATaskList *tasks = engine_->GetTaskList();
    if (!owner->IsExploreMode() && tasks != nullptr) {
        tasks->Complete(record_);
        if (AirGameSchedule *schedule = owner->GetScheduleDialog()) {
            schedule->Refresh();
        }
    }
    // Points are shown in explore mode too, provided there is a task list.
    if (tasks != nullptr) {
        if (AirGameSimulator *simulator = owner->GetSimulator()) {
            simulator->SetPoints(static_cast<uint16_t>(tasks->SumPoints()));
        }
    }
    busy_ = false;
}
