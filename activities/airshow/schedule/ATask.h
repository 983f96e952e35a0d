#pragma once
// ATask: one task of a schedule: the planes that must do it, how often more it must be flown,
// and what it is (a level, a trick, a refuel). Matching a flown command's record gives the
// record's planes to the task; finishing them completes it. Each task carries its short name,
// built from the shared word table, for the schedule board and dialog.

#include "framework/core/XString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class AGameCommand;
class FlightRecord;
class ProblemTask;
class TaskWords;

class ATask {
public:
    static constexpr int32_t kPlaneCount = 6;
    static constexpr int16_t kNone = -1;
    static constexpr int16_t kAny = -2;
    static constexpr int16_t kRefuel = 9;
    static constexpr int32_t kNoMatch = -1;

    enum State : int32_t { kToDo = 0, kUnderWay = 1, kDone = 2 };
    // A plane's part in the task: still to fly it, flying it, done with it (or not required).
    enum PlaneState : int32_t { kPlaneToDo = 0, kPlaneFlying = 1, kPlaneDone = 2 };

    // A free-play task: one per command flown or loaded. Its name is made of `words`.
    ATask(const AGameCommand &command, const TaskWords &words);
    // A challenge's task.
    ATask(const ProblemTask &task, const TaskWords &words);
    ~ATask();
    ATask(const ATask &) = delete;
    ATask &operator=(const ATask &) = delete;

    // The task's index when the record matches it whole: every plane still to do it takes part
    // and none is given to another task yet. The planes are then given to this task.
    int32_t MatchWhole(FlightRecord &record);
    // The task's index when the record's plane matches it alone (a plane not to do uses a
    // repeat); the plane is then given to this task.
    int32_t MatchPlane(FlightRecord &record, int32_t plane);
    // A flying plane has finished; with every plane done the task is done unless repeats are
    // left, when it is to do again.
    void CompletePlane(int32_t plane);
    void Reset();
    void Skip();

    bool IsDone() const { return state_ == kDone; }
    bool IsUnderWay() const { return state_ == kUnderWay; }
    bool IsRefuel() const { return trick_ == kRefuel; }

    const XString &GetName() const { return name_; }
    uint16_t GetPoints() const { return points_; }
    int32_t GetState() const { return state_; }
    int16_t GetIndex() const { return index_; }
    void SetIndex(int16_t index) { index_ = index; }
    bool IsRequired(int32_t plane) const;
    // kPlaneDone for planes outside 0-5.
    int32_t GetPlaneState(int32_t plane) const;
    uint16_t GetRepeats() const { return repeats_; }
    uint16_t GetRepeatsLeft() const { return repeatsLeft_; }
    int16_t GetLevel() const { return level_; }
    int16_t GetTrick() const { return trick_; }
    int16_t GetHintGroup() const { return hintGroup_; }
    int16_t GetSecondValue() const { return secondValue_; }
    int32_t GetBadgeKind() const { return badgeKind_; }
    // The status of the command the task stands for (3: cut short).
    void SetBadgeKind(int32_t kind) { badgeKind_ = kind; }
    int16_t GetIconCount() const { return iconCount_; }

private:
    static bool IsFlyingLevel(int32_t level) { return level >= 1 && level <= 3; }
    static bool IsLevel(int32_t level) { return level >= 0 && level <= 3; }

    // The name of the words of the roles joined by blanks, with a full stop; empty without any.
    void SetName(const std::vector<int32_t> &roles, const TaskWords &words);
    std::vector<int32_t> CommandWords(const AGameCommand &command) const;
    std::vector<int32_t> TaskWordRoles() const;
    // The record's trick or altitude suits the task for the plane (level checked for tricks).
    bool SuitsTrick(const FlightRecord &record, int32_t plane, bool anyTrick) const;
    bool SuitsAltitude(const FlightRecord &record) const;
    size_t At(int32_t plane) const { return static_cast<size_t>(plane); }

    XString name_;
    uint16_t points_ = 0;
    int32_t state_ = kToDo;
    int16_t index_ = -1;
    std::array<int32_t, kPlaneCount> required_{};
    std::array<int32_t, kPlaneCount> planeStates_{};
    uint16_t repeats_ = 0;
    uint16_t repeatsLeft_ = 0;
    int16_t level_ = kNone;
    int16_t trick_ = kNone;
    int16_t hintGroup_ = 0;
    int16_t secondValue_ = 0;
    int32_t badgeKind_ = 0;
    int16_t iconCount_ = 0;
};
