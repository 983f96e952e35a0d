/*
 * Keeps what a task asks for apart from how far it has come: the required planes, repeats, level
 * and trick are set at construction, while the plane states, repeats left and overall state change
 * as commands are flown. A record is offered to MatchWhole or MatchPlane, which mark planes as
 * flying and write the task's index into the record; CompletePlane later turns flying into done
 * and works out the task's state. The index must therefore be set before matching, since its
 * initial -1 equals kNoMatch.
 */
#include "activities/airshow/schedule/ATask.h"

#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/FlightRecord.h"
#include "activities/airshow/problems/ProblemTask.h"
#include "activities/airshow/schedule/TaskWords.h"

#include <algorithm>

namespace {

// Levels a task may hold: the four levels, none and any. Anything else names nothing.
bool IsKnownLevel(int32_t level) {
    return level >= ATask::kAny && level <= 3;
}

} // namespace

ATask::ATask(const AGameCommand &command, const TaskWords &words)
    : badgeKind_(command.GetStatus()) {
    for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
        required_[At(plane)] = command.IsPlane(plane) ? 1 : 0;
    }
    // A show may hold any argument. One outside the levels or tricks leaves the task matching
    // nothing, as the engine refuses such a command; read as a 16-bit signed value it could
    // otherwise pass for "any" (-2) or, as trick 9, for a refuel.
    const uint16_t arg = command.GetArg();
    switch (command.GetKind()) {
    case AGameCommand::CmdAltitude:
        level_ = arg <= 3 ? static_cast<int16_t>(arg) : kNone;
        break;
    case AGameCommand::CmdRefuel:
        trick_ = kRefuel;
        break;
    case AGameCommand::CmdTrick:
        trick_ = arg <= 8 ? static_cast<int16_t>(arg) : kNone;
        break;
    default:
        break;
    }
    // Counting ones works because both constructors reduce the plane flags to 0 or 1.
    iconCount_ = static_cast<int16_t>(std::count(required_.begin(), required_.end(), 1));
    SetName(CommandWords(command), words);
    // Reset reads the required planes and the repeats, so it must come after they are set.
    Reset();
}

// A negative repeat count becomes 0; cast directly to unsigned, -1 would turn into 65535 repeats.
ATask::ATask(const ProblemTask &task, const TaskWords &words)
    : points_(static_cast<uint16_t>(task.points)),
      repeats_(static_cast<uint16_t>(std::max<int16_t>(task.repeats, 0))), level_(task.level),
      trick_(task.trick), hintGroup_(task.hintGroup), secondValue_(task.secondValue) {
    for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
        required_[At(plane)] = task.planes[At(plane)] != 0 ? 1 : 0;
    }
    // Each repeat has an icon of its own: two planes and three repeats make five.
    iconCount_ = static_cast<int16_t>(std::count(required_.begin(), required_.end(), 1) + repeats_);
    SetName(TaskWordRoles(), words);
    Reset();
}

ATask::~ATask() = default;

// Works from the command's own argument, so one out of range gives no roles and hence an empty
// name. Altitude 2 gives the altitude verb and the role one after kLevel1.
std::vector<int32_t> ATask::CommandWords(const AGameCommand &command) const {
    const uint32_t arg = command.GetArg();
    switch (command.GetKind()) {
    case AGameCommand::CmdAltitude:
        if (arg == 0) {
            return {TaskWords::kGround};
        }
        if (IsFlyingLevel(static_cast<int32_t>(arg))) {
            return {TaskWords::kAltitudeVerb, TaskWords::kLevel1 + static_cast<int32_t>(arg) - 1};
        }
        return {};
    case AGameCommand::CmdRefuel:
        return {TaskWords::kRefuel};
    case AGameCommand::CmdTrick:
        if (arg <= 8) {
            return {TaskWords::kTrickVerb, TaskWords::kTrick0 + static_cast<int32_t>(arg)};
        }
        return {};
    default:
        return {};
    }
}

// The trick decides the form of the name, and a level is added to a trick only when it is 1 to 3.
// Trick 4 at level 2 gives the trick verb, kTrick0 + 4, the preposition and kLevel1 + 1. A trick
// number outside the known ones gives no roles.
std::vector<int32_t> ATask::TaskWordRoles() const {
    if (!IsKnownLevel(level_)) {
        return {};
    }
    std::vector<int32_t> roles;
    if (trick_ == kAny || (trick_ >= 0 && trick_ <= 8)) {
        roles = {TaskWords::kTrickVerb,
                 trick_ == kAny ? TaskWords::kAnyTrick : TaskWords::kTrick0 + trick_};
        if (IsFlyingLevel(level_)) {
            roles.push_back(TaskWords::kLevelPreposition);
            roles.push_back(TaskWords::kLevel1 + level_ - 1);
        }
    } else if (trick_ == kNone) {
        if (IsFlyingLevel(level_)) {
            roles = {TaskWords::kAltitudeVerb, TaskWords::kLevel1 + level_ - 1};
        } else if (level_ == kAny) {
            roles = {TaskWords::kAltitudeVerb, TaskWords::kAnyLevel};
        } else {
            roles = {TaskWords::kGround};
        }
    } else if (trick_ == kRefuel) {
        roles = {TaskWords::kRefuel};
    }
    return roles;
}

void ATask::SetName(const std::vector<int32_t> &roles, const TaskWords &words) {
    name_ = "";
    for (int32_t role : roles) {
        const XString &word = words.Get(role);
        // An empty word is passed over before the blank is added, so it leaves no double blank in
        // the name.
        if (word.IsEmpty()) {
            continue;
        }
        if (!name_.IsEmpty()) {
            name_ += ' ';
        }
        name_ += word;
    }
    if (!name_.IsEmpty()) {
        name_ += '.';
    }
}

bool ATask::SuitsAltitude(const FlightRecord &record) const {
    return record.HasAltitude() && (level_ == record.GetAltitude() || level_ == kAny);
}

// A task for any trick suits only when the caller allows it, which MatchPlane does and MatchWhole
// does not. The level counts only if the task names one from 0 to 3; otherwise the plane may be at
// any level.
bool ATask::SuitsTrick(const FlightRecord &record, int32_t plane, bool anyTrick) const {
    if (trick_ != record.GetTrick() && !(anyTrick && trick_ == kAny)) {
        return false;
    }
    return !IsLevel(level_) || record.GetLevel(plane) == level_;
}

// Checks everything first and gives out planes afterwards, so a failed match changes neither the
// task nor the record. Only planes still to do are looked at: a task for planes 0 and 2 matches a
// record of 0, 2 and 5, and plane 5 stays free for another task.
int32_t ATask::MatchWhole(FlightRecord &record) {
    // A task with repeats left is matched plane by plane instead, since only MatchPlane uses up
    // repeats.
    if (IsDone() || repeatsLeft_ > 0) {
        return kNoMatch;
    }
    bool anyToDo = false;
    for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
        if (planeStates_[At(plane)] != kPlaneToDo) {
            continue;
        }
        anyToDo = true;
        if (!record.IsTakingPart(plane) || record.GetTask(plane) != FlightRecord::kUnset) {
            return kNoMatch;
        }
        if (record.HasTrick() && !SuitsTrick(record, plane, false)) {
            return kNoMatch;
        }
    }
    // A task with no plane left to do would take none of the record's planes and then never
    // finish: it is no whole match.
    if (!anyToDo) {
        return kNoMatch;
    }
    // Without a trick in the record, only a pure altitude task can match whole; a refuel task is
    // left to MatchPlane.
    if (!record.HasTrick() && (trick_ != kNone || !SuitsAltitude(record))) {
        return kNoMatch;
    }
    for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
        if (planeStates_[At(plane)] == kPlaneToDo) {
            planeStates_[At(plane)] = kPlaneFlying;
            record.SetTask(plane, index_);
        }
    }
    state_ = kUnderWay;
    return index_;
}

int32_t ATask::MatchPlane(FlightRecord &record, int32_t plane) {
    if (IsDone() || !record.IsTakingPart(plane) || record.GetTask(plane) != FlightRecord::kUnset) {
        return kNoMatch;
    }
    // Read before the state is overwritten below, because it also decides whether a repeat is
    // used.
    const bool toDo = planeStates_[At(plane)] == kPlaneToDo;
    if (!toDo && repeatsLeft_ == 0) {
        return kNoMatch;
    }
    if (record.HasTrick()) {
        if (!SuitsTrick(record, plane, true)) {
            return kNoMatch;
        }
    } else if (trick_ != kNone) {
        // A refuel task counts any flight without a trick.
        if (!IsRefuel()) {
            return kNoMatch;
        }
    } else if (!SuitsAltitude(record)) {
        return kNoMatch;
    }
    if (!toDo) {
        // Cannot fall below zero: a plane not to do was turned away above when no repeats were
        // left.
        --repeatsLeft_;
    }
    // A repeat puts even a finished or unrequired plane back to flying, so the task cannot be done
    // until CompletePlane is called for it.
    planeStates_[At(plane)] = kPlaneFlying;
    record.SetTask(plane, index_);
    state_ = kUnderWay;
    return index_;
}

void ATask::CompletePlane(int32_t plane) {
    if (plane < 0 || plane >= kPlaneCount) {
        return;
    }
    if (planeStates_[At(plane)] == kPlaneFlying) {
        planeStates_[At(plane)] = kPlaneDone;
    }
    // Planes not required count as done from Reset on, so they do not hold the task back. With
    // plane 0 required and one repeat, the first finish leaves the task to do; the repeat's match
    // brings the repeats left to 0, and its finish makes the task done.
    const bool allDone = std::all_of(planeStates_.begin(), planeStates_.end(),
                                     [](int32_t state) { return state == kPlaneDone; });
    state_ = allDone && repeatsLeft_ == 0 ? kDone : kToDo;
}

// Returns only the progress to its start. The index, name and badge kind stay as they are.
void ATask::Reset() {
    state_ = kToDo;
    for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
        planeStates_[At(plane)] = required_[At(plane)] != 0 ? kPlaneToDo : kPlaneDone;
    }
    repeatsLeft_ = repeats_;
}

// The required planes and the repeat total are kept, so the row still shows all its icons, now
// each with a check mark.
void ATask::Skip() {
    planeStates_.fill(kPlaneDone);
    state_ = kDone;
    repeatsLeft_ = 0;
}

bool ATask::IsRequired(int32_t plane) const {
    return plane >= 0 && plane < kPlaneCount && required_[At(plane)] != 0;
}

int32_t ATask::GetPlaneState(int32_t plane) const {
    // A plane out of range reads as done, so it never looks like one still to fly.
    return plane >= 0 && plane < kPlaneCount ? planeStates_[At(plane)] : kPlaneDone;
}
