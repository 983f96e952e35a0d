/*
 * Runs six planes over four levels from a queue of commands, one tick per timer firing. A live
 * command goes from AddPlaneToPending through AddCommand and Check into the queue; Tick moves the
 * planes, then asks LookAhead whether the next command may be taken. FlyLive hands it to the
 * planes and keeps a flight record until PlaneDone has heard from them, while a show uses a
 * CommandRun and Execute. SetState switches timer, sound and views between the modes. setup_ holds
 * the starting position: Reset applies it again, and SkipToEnd replaces it with the position
 * reached.
 */
#include "activities/airshow/engine/AirGame.h"

#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/APlaneState.h"
#include "activities/airshow/engine/AirGameFlightLog.h"
#include "activities/airshow/engine/AirGameSchedule.h"
#include "activities/airshow/engine/AirGameSimulator.h"
#include "activities/airshow/engine/CommandRun.h"
#include "activities/airshow/engine/EngineMessage.h"
#include "activities/airshow/engine/FlightClearance.h"
#include "activities/airshow/engine/GroundLevel.h"
#include "activities/airshow/engine/Level.h"
#include "activities/airshow/engine/MAirGameReports.h"
#include "activities/airshow/files/ShowFile.h"
#include "activities/airshow/problems/AirShowProblem.h"
#include "activities/airshow/schedule/ATask.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "activities/airshow/schedule/TaskWords.h"
#include "platform/DebugLog.h"

#include <algorithm>
#include <string>

namespace {

using LevelSet = std::array<std::unique_ptr<Level>, AirGame::kLevelCount>;

// Index 0 is the ground, of its own class. The engine's levels and the throwaway ones of
// CheckAltitude are both made here, so a trial meets the same capacity rules as the real flight.
void MakeLevels(LevelSet &levels) {
    levels[0] = std::make_unique<GroundLevel>();
    for (size_t i = 1; i < levels.size(); ++i) {
        levels[i] = std::make_unique<Level>();
    }
}

// The kinds a plane's state machine takes as events.
bool IsPlaneCommand(uint32_t kind) {
    return kind == AGameCommand::CmdAltitude || kind == AGameCommand::CmdRefuel ||
           kind == AGameCommand::CmdTrick;
}

// The level or trick a command orders, as its record keeps it.
void NoteOrder(const AGameCommand &command, FlightRecord &record) {
    // A refuel leaves the record without level or trick, which PlaneDone later reads as a refuel.
    if (command.GetKind() == AGameCommand::CmdAltitude) {
        record.SetAltitude(command.GetArg());
    } else if (command.GetKind() == AGameCommand::CmdTrick) {
        record.SetTrick(command.GetArg());
    }
}

// PathCheck's answers.
enum PathResult : int32_t {
    // CheckAltitude uses values 0 to 3 as indexes into its message table, so their order must
    // match it.
    kPathClear = 0,
    kPathSameLevel = 1,
    kPathTargetFull = 2,
    kPathBetweenFull = 3,
    kPathBadTarget = 4,
    kPathOtherPass = 5,
};

// A show applied at once takes about five ticks per command; this bound is never reached by a
// show that ends.
constexpr int32_t kTicksPerCommand = 6;

} // namespace

// The owner pointer is used without a null test and must stay valid while the engine runs. The
// planes start on the ground as real ones (last argument false, where trial copies pass true).
AirGame::AirGame(MAirGameReports *owner)
    : XTimer(kSlowPeriod), owner_(owner), clearance_(std::make_unique<FlightClearance>(this)),
      setup_(std::make_unique<ShowSetup>()),
      taskList_(std::make_unique<ATaskList>(ATaskList::kFreePlay, 0, 0)) {
    MakeLevels(levels_);
    for (int32_t i = 0; i < kPlaneCount; ++i) {
        planes_[static_cast<size_t>(i)] =
            std::make_unique<APlaneState>(this, static_cast<uint16_t>(i), false);
        levels_[0]->AddPlane(planes_[static_cast<size_t>(i)].get());
    }
}

// Stops the channel directly, because a virtual call made here would not reach a derived class's
// StopEngineSound. The run goes before the queue, as it was given a pointer to one of the queue's
// commands.
AirGame::~AirGame() {
    if (endSound_) {
        endSound_->Stop();
    }
    run_.reset();
    inFlight_.clear();
    queue_.RemoveAll();
}

void AirGame::MovePlaneBetweenLevels(APlaneState *plane, int32_t from, int32_t to) {
    if (Level *old = GetLevel(from)) {
        old->RemovePlane(plane);
    }
    if (Level *next = GetLevel(to)) {
        next->AddPlane(plane);
    }
}

APlaneState *AirGame::GetPlane(int32_t plane) const {
    return plane >= 0 && plane < kPlaneCount ? planes_[static_cast<size_t>(plane)].get() : nullptr;
}

Level *AirGame::GetLevel(int32_t index) const {
    return index >= 0 && index < kLevelCount ? levels_[static_cast<size_t>(index)].get() : nullptr;
}

void AirGame::ReportPlaneEvent(int32_t event, int32_t plane, int32_t a, int32_t b) {
    owner_->OnPlaneEvent(event, plane, a, b);
}

bool AirGame::RequestClearance(int32_t kind, int32_t plane) {
    return clearance_->Request(kind, plane);
}

void AirGame::PlayEngineSound(XChannelSound &channel, int32_t id, uint32_t flags) {
    channel.Play(id, flags);
}

void AirGame::StopEngineSound(XChannelSound &channel) {
    channel.Stop();
}

bool AirGame::AnyPlaneBusy() const {
    for (const auto &plane : planes_) {
        if (plane->IsBusy()) {
            return true;
        }
    }
    return false;
}

// ---- Live commands and their check ----

void AirGame::AddPlaneToPending(int32_t plane) {
    if (!pending_) {
        pending_ = std::make_unique<AGameCommand>();
    }
    pending_->AddPlane(plane);
}

// Only a command that passes Check is queued and holds its planes' buttons. Nothing flies yet; a
// later Tick takes it from the queue.
bool AirGame::AddCommand(uint32_t kind, uint16_t arg) {
    if (!pending_) {
        pending_ = std::make_unique<AGameCommand>();
    }
    // Moved out before the check, so a refused command is gone too and the next plane picked
    // starts a blank one.
    std::unique_ptr<AGameCommand> command = std::move(pending_);
    command->SetKind(kind);
    command->SetArg(arg);
    const bool passed = Check(*command);
    if (passed && taskList_ && taskList_->GetMode() == ATaskList::kFreePlay) {
        // The count is taken before this command is appended: with 14 queued the fifteenth still
        // gets a task, while with 15 queued the owner is told the schedule is full. The command
        // itself is queued either way.
        if (queue_.GetCount() > kQueueLimit) {
            owner_->SetScheduleFull(1);
        } else {
            taskList_->AddTask(std::make_unique<ATask>(*command, Words()));
            owner_->RefreshSchedule();
        }
    }
    if (passed) {
        queue_.Append(*command);
        for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
            if (command->IsPlane(plane)) {
                owner_->HoldPlaneButton(plane);
            }
        }
    }
    return passed;
}

// One message is held at a time, so a later one replaces one not yet spoken.
void AirGame::SetMessage(int32_t id, int32_t plane, int32_t value) {
    if (mute_) {
        return;
    }
    message_ = std::make_unique<EngineMessage>();
    message_->id = id;
    message_->plane = static_cast<uint16_t>(plane);
    message_->value = static_cast<uint16_t>(value);
}

void AirGame::ReportMessage() {
    if (!message_) {
        return;
    }
    // Taken out before speaking, so a message set during SayEvent is not wiped.
    const std::unique_ptr<EngineMessage> message = std::move(message_);
    owner_->SayEvent(message->id, message->plane, message->value);
}

const TaskWords &AirGame::Words() {
    if (taskWords_ == nullptr) {
        taskWords_ = std::make_unique<TaskWords>();
    }
    return *taskWords_;
}

// Decides whether the command can be carried out as the planes now stand and writes the verdict
// into its status. The loops stop at the first plane that fails, so the message names that plane.
// An unknown kind, or a level or trick number out of range, is refused without a message.
bool AirGame::Check(AGameCommand &command) {
    bool passed = false;
    const uint16_t arg = command.GetArg();
    if (!command.AnyPlane()) {
        SetMessage(kNoPlane, 0, 0);
    } else {
        switch (command.GetKind()) {
        case AGameCommand::CmdNone:
            SetMessage(kBlankCommand, 0, 0);
            break;
        case AGameCommand::CmdAltitude:
            // Only a show file can hold a level past the top; refused before any cost is read.
            passed = arg <= APlaneState::kTopLevel && CheckAltitude(command);
            break;
        case AGameCommand::CmdRefuel:
            passed = true;
            for (int32_t plane = 0; plane < kPlaneCount && passed; ++plane) {
                if (command.IsPlane(plane) && !GetPlane(plane)->OnGround()) {
                    SetMessage(kRefuelInAir, plane, 0);
                    passed = false;
                }
            }
            break;
        case AGameCommand::CmdTrick:
            passed = arg < APlaneState::kTrickCount;
            for (int32_t plane = 0; plane < kPlaneCount && passed; ++plane) {
                if (!command.IsPlane(plane)) {
                    continue;
                }
                // Cost comes before the ground test: a plane that fails both is reported as unable
                // to afford the trick.
                if (!GetPlane(plane)->CanFlyTrick(arg)) {
                    SetMessage(kCannotAffordTrick, plane, arg);
                    passed = false;
                } else if (GetPlane(plane)->OnGround()) {
                    SetMessage(kTrickOnGround, plane, arg);
                    passed = false;
                }
            }
            break;
        default:
            break;
        }
    }
    // In a show the message is kept for the command run to release through ReportMessage.
    if (state_ != kPlayingShow && state_ != kApplyingShow) {
        ReportMessage();
    }
    command.SetStatus(passed ? AGameCommand::kFlown : AGameCommand::kRefused);
    return passed;
}

// Rehearses the move on copies of the six planes and on local levels. Fuel is tested first for the
// ordered planes; then each mover must find a path with room, and the first failure refuses the
// whole command.
bool AirGame::CheckAltitude(AGameCommand &command) {
    const int32_t ordered = command.GetArg();
    for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
        if (command.IsPlane(plane) && !GetPlane(plane)->CanClimbTo(ordered)) {
            SetMessage(kCannotAffordClimb, plane, ordered);
            return false;
        }
    }
    LevelSet levels;
    MakeLevels(levels);
    std::array<std::unique_ptr<APlaneState>, kPlaneCount> trial;
    for (int32_t i = 0; i < kPlaneCount; ++i) {
        const APlaneState &real = *GetPlane(i);
        auto copy = std::make_unique<APlaneState>(this, static_cast<uint16_t>(i), true);
        // A plane already under way counts at the level it is heading for: one flying from 1 to 3
        // takes a place on level 3 here and none on level 1.
        const int32_t start =
            real.GetTarget() != APlaneState::kNone ? real.GetTarget() : real.GetLevel();
        copy->PlaceForTrial(start);
        copy->SetFuel(real.FuelForDisplay());
        levels[static_cast<size_t>(start)]->AddPlane(copy.get());
        if (command.IsPlane(i)) {
            copy->HandleEvent(APlaneState::kChangeAltitude, static_cast<uint16_t>(ordered));
        }
        trial[static_cast<size_t>(i)] = std::move(copy);
    }
    // Descents move in the bottom-up pass and climbs in the top-down one, so two planes that
    // cross in one command never block each other.
    static constexpr std::array<int32_t, 3> kBottomUp{1, 2, 3};
    // Level 3 has nothing above it to climb to, so this pass leaves it out, as the other leaves
    // out the ground.
    static constexpr std::array<int32_t, 3> kTopDown{2, 1, 0};
    for (int32_t pass = 0; pass < 2; ++pass) {
        const bool bottomUp = pass == 0;
        for (int32_t index : bottomUp ? kBottomUp : kTopDown) {
            for (APlaneState *plane : levels[static_cast<size_t>(index)]->GetPlanes()) {
                const int32_t to = plane->GetTarget();
                if (to == APlaneState::kNone) {
                    continue;
                }
                const int32_t from = plane->GetLevel();
                // Suppose level 2 holds one plane, and planes on 3 and 1 are ordered there.
                // Bottom-up, the plane on 1 gets kPathOtherPass and waits while the one from 3
                // moves in. Top-down, the plane on 1 finds level 2 full with two planes, and the
                // command is refused.
                const int32_t result = PathCheck(levels, from, to, bottomUp);
                if (result == kPathOtherPass) {
                    continue;
                }
                if (result != kPathClear) {
                    static constexpr int32_t kMessages[] = {0, kAlreadyThere, kLevelFull,
                                                            kLevelBetweenFull};
                    // A bad target has no entry in kMessages, so it is refused silently instead of
                    // reading past the table's end.
                    if (result < kPathBadTarget) {
                        SetMessage(kMessages[result], plane->GetPlane(), to);
                    }
                    return false;
                }
                // Moved at once, so that planes looked at later meet the room this one frees and
                // takes up.
                levels[static_cast<size_t>(from)]->RemovePlane(plane);
                levels[static_cast<size_t>(to)]->AddPlane(plane);
                // This has to clear the copy's target as well: one left in place after a descent
                // would be met in the climbing pass with from equal to to, and refused as already
                // there.
                plane->PlaceForTrial(to);
            }
        }
    }
    return true;
}

// Answers for one mover without changing the levels. The range test stands first because to is
// used as an index further down. A full target is reported ahead of a full level on the way: a
// climb from 0 to 3 needs room on 3, then on 1 and 2.
int32_t AirGame::PathCheck(const LevelSet &levels, int32_t from, int32_t to, bool bottomUp) const {
    if (to < 0 || to >= kLevelCount) {
        return kPathBadTarget;
    }
    if (from == to) {
        return kPathSameLevel;
    }
    if ((to < from && !bottomUp) || (to > from && bottomUp)) {
        return kPathOtherPass;
    }
    if (levels[static_cast<size_t>(to)]->IsFull()) {
        return kPathTargetFull;
    }
    const int32_t low = std::min(from, to);
    const int32_t high = std::max(from, to);
    for (int32_t between = low + 1; between < high; ++between) {
        if (levels[static_cast<size_t>(between)]->IsFull()) {
            return kPathBetweenFull;
        }
    }
    return kPathClear;
}

// ---- Flying ----

void AirGame::MotionDone(int32_t code, int32_t plane) {
    APlaneState *state = GetPlane(plane);
    if (state == nullptr) {
        return;
    }
    clearance_->MotionDone(code);
    state->MotionDone(code);
}

// Closes a flight record when its last plane reports. With planes 1 and 4 in one trick, the call
// for 1 only sets its mark; the call for 4 hides both plane buttons and the command button,
// completes the task and drops the record.
void AirGame::PlaneDone(int32_t plane) {
    // The oldest record the plane still flies; a record it has finished waits for the others.
    auto found = inFlight_.begin();
    while (found != inFlight_.end() && !(found->IsTakingPart(plane) && !found->IsDone(plane))) {
        ++found;
    }
    if (found == inFlight_.end()) {
        return;
    }
    FlightRecord &record = *found;
    record.SetDone(plane, true);
    for (int32_t i = 0; i < kPlaneCount; ++i) {
        if (record.IsTakingPart(i) && !record.IsDone(i)) {
            return;
        }
    }
    for (int32_t i = 0; i < kPlaneCount; ++i) {
        if (record.IsTakingPart(i)) {
            owner_->HidePlaneButton(i);
        }
    }
    if (record.HasTrick()) {
        owner_->HideCommandButton(AGameCommand::CmdTrick, record.GetTrick());
    } else if (record.HasAltitude()) {
        owner_->HideCommandButton(AGameCommand::CmdAltitude, record.GetAltitude());
    } else {
        owner_->HideCommandButton(AGameCommand::CmdRefuel, 0);
    }
    if (taskList_) {
        taskList_->Complete(record);
        owner_->RefreshSchedule();
    }
    // Erased last, because record refers to this list element until here.
    inFlight_.erase(found);
}

void AirGame::Fire() {
    Tick();
}

// UINT32_MAX asks for no wake-up. The queue test is needed because a command queued while idle has
// to be picked up by a tick.
uint32_t AirGame::GetMsUntilDue(uint32_t now) {
    if (state_ == kIdle && queue_.PeekNext() == nullptr && !AnyPlaneBusy()) {
        return UINT32_MAX;
    }
    return XTimer::GetMsUntilDue(now);
}

// Holds the queue back while planes are busy, drives the current show command's run to its end,
// and closes the flight or show when nothing is left.
bool AirGame::LookAhead() {
    const bool show = state_ == kPlayingShow || state_ == kApplyingShow;
    // A show applied at once never waits for speech: nothing can finish it inside the loop.
    const bool waitForSpeech = state_ == kPlayingShow && owner_->IsSpeaking();
    if (queue_.PeekNext() == nullptr) {
        if (AnyPlaneBusy()) {
            return false;
        }
        if (state_ == kFlyingLive) {
            SetState(kIdle);
        } else if (state_ == kReplaying) {
            SetState(kIdle);
            if (!owner_->IsExploreMode()) {
                owner_->OnPlaybackEnded();
            }
        } else if (show) {
            // The last command's run goes on after the queue is used up, so its remaining steps
            // are taken here. Speech does not pause them, unlike the runs of earlier commands
            // below; it holds back just the report of the end.
            if (run_ && run_->IsBusy()) {
                run_->Step();
                return false;
            }
            StopEndSound();
            if (waitForSpeech) {
                return false;
            }
            // The state is set first so that a pane answering with a new state keeps it.
            state_ = kPlayingShow;
            owner_->OnFlightEnded(taskList_ && taskList_->IsSolved());
        }
        return false;
    }
    if (AnyPlaneBusy()) {
        return false;
    }
    if (show) {
        if (waitForSpeech) {
            return false;
        }
        if (run_ && run_->IsBusy()) {
            run_->Step();
            return false;
        }
        // Clearing the finished run lets Tick make one for the next command; with run_ still set,
        // the command Tick takes would be passed over.
        run_.reset();
    }
    return true;
}

// Planes move before the queue is looked at, so one that finishes in this tick no longer holds
// back the next command. The go event runs up the levels with 1 and then down them with 0, the
// same order that CheckAltitude rehearses.
void AirGame::Tick() {
    for (int32_t index = 1; index < kLevelCount; ++index) {
        levels_[static_cast<size_t>(index)]->ForEachPlane(APlaneState::kGo, 1);
    }
    for (int32_t index = kLevelCount - 2; index >= 0; --index) {
        levels_[static_cast<size_t>(index)]->ForEachPlane(APlaneState::kGo, 0);
    }
    // A rewound queue has no earlier command to wait for, so LookAhead is skipped; if it is empty,
    // the null test below ends the tick.
    if (!queue_.IsRewound() && !LookAhead()) {
        return;
    }
    AGameCommand *command = queue_.Next();
    if (command == nullptr) {
        return;
    }
    if (state_ == kPlayingShow || state_ == kApplyingShow) {
        if (!run_) {
            run_ = std::make_unique<CommandRun>(this, command);
            run_->Step();
        }
        return;
    }
    FlyLive(*command);
}

// Starts one live or replayed command. The kind itself is passed as the event number, so command
// kinds and plane events must share their values. A refused command moves no plane but still
// counts as taken.
void AirGame::FlyLive(AGameCommand &command) {
    if (state_ != kReplaying) {
        SetState(kFlyingLive);
    }
    owner_->PressCommandButton(command.GetKind(), command.GetArg());
    const bool refused = command.IsFailed();
    FlightRecord record;
    for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
        if (!command.IsPlane(plane)) {
            continue;
        }
        APlaneState &state = *GetPlane(plane);
        record.SetTakingPart(plane, true);
        // Read before the event goes out, this is the level the plane leaves from; Execute notes
        // the level after the move instead.
        record.SetLevel(plane, state.GetLevel());
        if (!refused) {
            if (IsPlaneCommand(command.GetKind())) {
                state.HandleEvent(static_cast<int32_t>(command.GetKind()), command.GetArg());
            }
            owner_->HoldPlaneButton(plane);
        }
    }
    NoteOrder(command, record);
    ++taken_;
    if (taskList_ && taskList_->Match(record)) {
        owner_->RefreshSchedule();
    }
    // A record without planes would never be finished by any of them.
    if (command.AnyPlane()) {
        inFlight_.push_back(record);
    }
    if (refused) {
        // These planes were given no event to finish, so they are marked done here, which needs
        // the record already in inFlight_. Check then runs again to have the reason spoken.
        for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
            if (command.IsPlane(plane)) {
                PlaneDone(plane);
            }
        }
        Check(command);
    }
}

// Carries out one show command within the call: Settle follows each event, so the record can be
// marked done at once. The kind needs no test of its own, since Check refuses kinds other than
// altitude, refuel and trick.
bool AirGame::Execute(AGameCommand &command, FlightRecord &record) {
    const bool passed = Check(command);
    if (passed && command.AnyPlane()) {
        for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
            if (!command.IsPlane(plane)) {
                continue;
            }
            APlaneState &state = *GetPlane(plane);
            state.HandleEvent(static_cast<int32_t>(command.GetKind()), command.GetArg());
            state.Settle();
            record.SetTakingPart(plane, true);
            record.SetLevel(plane, state.GetLevel());
            record.SetDone(plane, true);
        }
        NoteOrder(command, record);
    }
    if (!command.AnyPlane()) {
        command.SetStatus(AGameCommand::kRefused);
    }
    // Read from the status and not from passed, because a plane running dry during the event can
    // change the last taken command's status through the owner.
    return !command.IsFailed();
}

// ---- States and set-ups ----

void AirGame::StopEndSound() {
    if (endSound_) {
        StopEngineSound(*endSound_);
    }
}

// Takes the open views back to the start of a show. In explore mode the tasks and the schedule
// dialog are left as they are.
void AirGame::ResetShowViews(bool playing) {
    if (!owner_->IsExploreMode()) {
        if (taskList_) {
            taskList_->Reset();
        }
        if (AirGameSchedule *schedule = owner_->GetScheduleDialog()) {
            schedule->Refresh();
            if (playing) {
                schedule->DisableDrag();
            }
        }
    }
    // NextPointerRow adds one before it answers, so the first command gets row 1.
    pointerRow_ = 0;
    if (AirGameFlightLog *log = owner_->GetFlightLog()) {
        log->ResetPointer();
        if (playing) {
            log->LockEditing();
        }
    }
    if (AirGameSimulator *simulator = owner_->GetSimulator()) {
        simulator->Reset();
        if (playing) {
            simulator->SetActive(true);
        }
    }
}

// Does nothing when the state is unchanged, so a caller that has suspended the timer must resume
// it itself, as Restart and SkipToEnd do. A real change ends muting, and kApplyingShow alone turns
// it on again.
void AirGame::SetState(int32_t state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    mute_ = false;
    switch (state) {
    case kIdle:
        owner_->OnEngineSignal(MAirGameReports::kIdleSignal, 1);
        owner_->ShowPlaneButtons(true);
        Resume();
        break;
    case kFlyingLive:
    case kReplaying:
        owner_->OnEngineSignal(MAirGameReports::kIdleSignal, 0);
        owner_->ShowPlaneButtons(false);
        Resume();
        break;
    case kFillingQueue:
        Suspend();
        run_.reset();
        // Empties the queue for the log to fill, where kPlayingShow keeps its commands and
        // rewinds.
        Reset(true);
        ResetShowViews(false);
        SetPeriod(kSlowPeriod);
        break;
    case kPlayingShow:
        Reset(false);
        ResetShowViews(true);
        SetPeriod(kCommandPeriod);
        if (!endSound_) {
            endSound_.emplace();
            endSound_->SetLevel(kBackgroundLevel);
        }
        PlayEngineSound(*endSound_, kShowBackgroundSound, 1);
        Resume();
        break;
    case kApplyingShow:
        mute_ = true;
        message_.reset();
        if (AirGameSimulator *simulator = owner_->GetSimulator()) {
            simulator->SetActive(false);
        }
        // There is no Reset in this state, so the ticks go on from where the queue and planes
        // stand. An empty queue just stops the sound and reports no end.
        if (queue_.GetCount() > 0) {
            RunShowTicks();
        } else {
            StopEndSound();
        }
        Suspend();
        break;
    default:
        break;
    }
}

void AirGame::RunShowTicks() {
    // For three commands the bound is 6 * (3 + 1) = 24 ticks; the added one leaves room for
    // closing the show.
    const int32_t bound = kTicksPerCommand * (queue_.GetCount() + 1);
    int32_t ticks = 0;
    while (state_ == kApplyingShow && ticks < bound) {
        Tick();
        ++ticks;
    }
    if (state_ == kApplyingShow) {
        platform::DebugLog("Air Show: a show applied at once did not end after " +
                           std::to_string(ticks) + " ticks; ended there\n");
        // Set directly, as SetState would reset the planes and play the show from its start.
        state_ = kPlayingShow;
        owner_->OnFlightEnded(taskList_ && taskList_->IsSolved());
    }
}

// Goes back to the position in setup_. The run is dropped before the queue is touched, because it
// points at one of the queue's commands.
void AirGame::Reset(bool clearQueue) {
    run_.reset();
    Apply(*setup_);
    inFlight_.clear();
    if (clearQueue) {
        queue_.RemoveAll();
    } else {
        queue_.Rewind();
    }
}

// The levels are emptied before the planes are set up, or a plane could stay listed where it was.
// Nothing here adds planes back; that is left to Setup.
void AirGame::Apply(const ShowSetup &setup) {
    taken_ = setup.taken;
    showLength_ = setup.showLength;
    scheduleRows_ = setup.scheduleRows;
    for (auto &level : levels_) {
        level->RemoveAll();
    }
    for (size_t i = 0; i < planes_.size(); ++i) {
        planes_[i]->Setup(setup.planes[i]);
    }
    clearance_->Reset();
}

void AirGame::NewTaskList(int32_t mode, uint16_t goal, int32_t value) {
    taskList_ = std::make_unique<ATaskList>(mode, goal, value);
}

void AirGame::NewGame() {
    setup_ = std::make_unique<ShowSetup>();
    NewTaskList(ATaskList::kFreePlay, 0, 0);
    Reset(true);
    SetState(kIdle);
}

// Builds the start position, the tasks and the hints from the problem. The state is not changed
// here, so the caller decides when flying begins. Reset comes last because it applies the new
// set-up.
void AirGame::StartProblem(AirShowProblem &problem) {
    auto setup = std::make_unique<ShowSetup>();
    setup->unlimitedFuel = !problem.UsesFuel();
    setup->showLength = problem.GetShowLength();
    setup->scheduleRows = problem.GetGoalCount();
    for (int32_t i = 0; i < kPlaneCount; ++i) {
        PlaneSetup &plane = setup->planes[static_cast<size_t>(i)];
        plane.fuel = problem.UsesFuel() ? problem.GetFuel(i) : APlaneState::kFullTank;
        plane.level = problem.GetLevel(i);
    }
    setup_ = std::move(setup);
    NewTaskList(owner_->GetTaskListMode(), problem.GetGoalCount(), problem.GetProblemValue());
    for (const ProblemTask *task = problem.FirstTask(); task != nullptr;
         task = problem.NextTask()) {
        taskList_->AddTask(std::make_unique<ATask>(*task, Words()));
    }
    for (int32_t slot = 0; slot < AirShowProblem::kHintCount; ++slot) {
        taskList_->AddHint(problem.GetHint(slot));
    }
    Reset(true);
}

void AirGame::Restart() {
    Suspend();
    // Reset overwrites taken_ with the set-up's count, so it is saved first. After five commands
    // from a set-up with none, taken_ returns to 0 and, in explore mode, showLength_ becomes 5.
    const uint16_t taken = taken_;
    Reset(false);
    if (owner_->IsExploreMode()) {
        showLength_ = taken;
    }
    taskList_->Reset();
    owner_->RefreshSchedule();
    SetState(taskList_->GetCount() > 0 ? kReplaying : kIdle);
    Resume();
}

// Settles each plane right after its event and makes the result the new set-up, so a later Reset
// returns here. Refused and blank commands change no plane but are still counted in taken_.
void AirGame::SkipToEnd(bool rewind) {
    Suspend();
    inFlight_.clear();
    while (AGameCommand *command = queue_.Next()) {
        ++taken_;
        if (command->IsFailed() || !IsPlaneCommand(command->GetKind())) {
            continue;
        }
        for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
            if (!command->IsPlane(plane)) {
                continue;
            }
            APlaneState &state = *GetPlane(plane);
            state.HandleEvent(static_cast<int32_t>(command->GetKind()), command->GetArg());
            state.Settle();
            // A plane left in the air without fuel is brought down to level 0 at once, and event
            // 11 tells the owner.
            if (!IsFuelUnlimited() && state.OutOfFuel() && state.InAir()) {
                state.HandleEvent(APlaneState::kChangeAltitude, 0);
                state.Settle();
                owner_->OnPlaneEvent(11, plane, 0, 0);
            }
        }
    }
    auto setup = std::make_unique<ShowSetup>();
    // Apply copies the counters back from the set-up and IsFuelUnlimited reads it, so values not
    // carried over would be lost.
    setup->unlimitedFuel = setup_->unlimitedFuel;
    setup->taken = taken_;
    setup->showLength = showLength_;
    setup->scheduleRows = scheduleRows_;
    for (size_t i = 0; i < planes_.size(); ++i) {
        setup->planes[i] = planes_[i]->Snapshot();
    }
    setup_ = std::move(setup);
    Apply(*setup_);
    taskList_->SkipAll();
    owner_->RefreshSchedule();
    if (rewind) {
        queue_.Rewind();
    }
    SetState(kIdle);
    Resume();
}

// RebuildTracker leaves the queue read to its end, so it must be rewound before the show can fly;
// entering kPlayingShow does that.
bool AirGame::LoadShow(int32_t id) {
    Reset(true);
    const bool show = ReadGameResource(queue_, id);
    RebuildTracker();
    return show;
}

// The show flies inside this call, since entering kApplyingShow runs the ticks itself. The rewind
// is needed because RebuildTracker has just read the queue to its end.
void AirGame::ReadShow(const AGameCommandList &show) {
    Reset(true);
    for (const AGameCommand &command : show.GetCommands()) {
        queue_.Append(command);
    }
    RebuildTracker();
    queue_.Rewind();
    run_.reset();
    SetState(kApplyingShow);
}

void AirGame::WriteShow(XOutStream &out) {
    WriteGameFile(queue_, out);
}

// The list takes its mode from the owner. Blank commands get no task but still count: five
// commands with one blank give four tasks and a taken_ of 5.
void AirGame::RebuildTracker() {
    NewTaskList(owner_->GetTaskListMode(), 0, 0);
    queue_.Rewind();
    while (AGameCommand *command = queue_.Next()) {
        if (command->GetKind() != AGameCommand::CmdNone) {
            taskList_->AddTask(std::make_unique<ATask>(*command, Words()));
        }
    }
    taken_ = static_cast<uint16_t>(queue_.GetCount());
    showLength_ = taken_;
    // With the set-up's count at 0, the next Reset counts from the show's beginning but keeps its
    // length.
    setup_->taken = 0;
    setup_->showLength = showLength_;
}
