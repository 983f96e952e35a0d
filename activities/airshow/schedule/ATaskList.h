#pragma once
// ATaskList: the tasks of a schedule, at most 18: a challenge's tasks, or in free play one per
// command flown. The engine hands it the record of every command it flies; the list gives the
// record's planes to tasks (whole tasks first, then plane by plane, in list order), completes
// the tasks when the planes finish, and says at the end whether the challenge is solved. It
// also keeps the challenge's hint media ids for the schedule dialog.

#include "activities/airshow/schedule/ATask.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class FlightRecord;

class ATaskList {
public:
    static constexpr int32_t kMaxTasks = 18;
    static constexpr int32_t kHintSlots = 6;

    // Mode 0 is free play, 1 wants every task done, anything else a points goal.
    enum Mode : int32_t { kFreePlay = 0, kEveryTask = 1, kPoints = 2 };

    ATaskList(int32_t mode, uint16_t goal, int32_t problemValue);
    ~ATaskList();
    ATaskList(const ATaskList &) = delete;
    ATaskList &operator=(const ATaskList &) = delete;

    // Takes the task at the next place and answers true; a full list refuses it (with a log
    // line) and answers false.
    bool AddTask(std::unique_ptr<ATask> task);
    // Stores the id in the first empty slot (the last slot when none is empty).
    void AddHint(int32_t mediaId);

    // Gives the record's planes to tasks; true when any task matched.
    bool Match(FlightRecord &record);
    // The record's planes have finished the tasks they were given to.
    void Complete(const FlightRecord &record);
    // The points of the done tasks.
    int32_t SumPoints() const;
    bool IsSolved() const;
    void Reset();
    void SkipAll();
    // The 1-based slot of the next hint, the hints coming round in turn; 0 without hints.
    int32_t NextHint();

    uint16_t GetCount() const { return count_; }
    // Null outside the tasks.
    ATask *GetTask(int32_t index) const;
    int32_t GetMode() const { return mode_; }
    uint16_t GetGoal() const { return goal_; }
    int32_t GetProblemValue() const { return problemValue_; }
    // 0 outside the slots.
    int32_t GetHint(int32_t slot) const;
    // Puts the list's tasks in the order given (the schedule's rows); an order that is not the
    // list's tasks, each once, changes nothing.
    void Reorder(const std::vector<const ATask *> &order);

private:
    int32_t mode_;
    uint16_t count_ = 0;
    uint16_t goal_;
    int32_t problemValue_;
    std::array<int32_t, kHintSlots> hints_{};
    uint16_t hintCursor_ = 0;
    std::array<std::unique_ptr<ATask>, kMaxTasks> items_;
};
