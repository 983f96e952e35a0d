/*
 * Holds a schedule's tasks in a fixed array whose first count_ places are filled, and runs flight
 * records through them. Match offers a record's planes to the tasks, Complete later reads a task
 * index for each plane back from the record, and the tasks then done feed SumPoints and IsSolved.
 * Because the record names a task by index, AddTask and Reorder keep each task's index equal to
 * its place, and an index stays good only while its task keeps that place.
 */
#include "activities/airshow/schedule/ATaskList.h"

#include "activities/airshow/engine/FlightRecord.h"
#include "platform/DebugLog.h"

#include <algorithm>
#include <string>

ATaskList::ATaskList(int32_t mode, uint16_t goal, int32_t problemValue)
    : mode_(mode), goal_(goal), problemValue_(problemValue) {}

ATaskList::~ATaskList() = default;

bool ATaskList::AddTask(std::unique_ptr<ATask> task) {
    // The task is taken by value, so one refused here or by the full list is destroyed on return.
    if (task == nullptr) {
        return false;
    }
    if (count_ >= kMaxTasks) {
        platform::DebugLog("Air Show: a schedule holds " + std::to_string(kMaxTasks) +
                           " tasks; a further task is dropped\n");
        return false;
    }
    task->SetIndex(static_cast<int16_t>(count_));
    items_[count_++] = std::move(task);
    return true;
}

void ATaskList::AddHint(int32_t mediaId) {
    for (int32_t &slot : hints_) {
        if (slot == 0) {
            slot = mediaId;
            return;
        }
    }
    hints_.back() = mediaId;
}

bool ATaskList::Match(FlightRecord &record) {
    bool matched = false;
    // This pass does not stop at the first match: every task sees the whole record, so more than
    // one may take part of it.
    for (uint16_t i = 0; i < count_; ++i) {
        if (items_[i]->MatchWhole(record) != ATask::kNoMatch) {
            matched = true;
        }
    }
    if (matched && record.AllGiven()) {
        return true;
    }
    // The second pass stops at the first task that accepts the plane, so list order decides
    // between tasks that would both take it.
    for (int32_t plane = 0; plane < FlightRecord::kPlaneCount; ++plane) {
        if (!record.IsTakingPart(plane)) {
            continue;
        }
        for (uint16_t i = 0; i < count_; ++i) {
            if (items_[i]->MatchPlane(record, plane) != ATask::kNoMatch) {
                matched = true;
                break;
            }
        }
    }
    return matched;
}

void ATaskList::Complete(const FlightRecord &record) {
    for (int32_t plane = 0; plane < FlightRecord::kPlaneCount; ++plane) {
        if (!record.IsTakingPart(plane)) {
            continue;
        }
        // An index outside the list gives null, and that plane completes nothing.
        if (ATask *task = GetTask(record.GetTask(plane))) {
            task->CompletePlane(plane);
        }
    }
}

int32_t ATaskList::SumPoints() const {
    int32_t sum = 0;
    for (uint16_t i = 0; i < count_; ++i) {
        if (items_[i]->IsDone()) {
            sum += items_[i]->GetPoints();
        }
    }
    return sum;
}

// With kEveryTask an empty list counts as solved. The other modes, free play included, compare
// points with the goal, so a goal of 0 is met by a sum of 0.
bool ATaskList::IsSolved() const {
    if (mode_ == kEveryTask) {
        for (uint16_t i = 0; i < count_; ++i) {
            if (!items_[i]->IsDone()) {
                return false;
            }
        }
        return true;
    }
    return SumPoints() >= goal_;
}

void ATaskList::Reset() {
    for (uint16_t i = 0; i < count_; ++i) {
        items_[i]->Reset();
    }
}

void ATaskList::SkipAll() {
    for (uint16_t i = 0; i < count_; ++i) {
        items_[i]->Skip();
    }
}

// The cursor is the slot to look at next, and the answer is that slot plus one. With two hints the
// calls give 1, 2, then slot 2 is empty and the cursor returns to 0, giving 1 again. The range
// check has to come before the array is read, as six full slots leave the cursor at 6.
int32_t ATaskList::NextHint() {
    if (hintCursor_ >= kHintSlots) {
        hintCursor_ = 0;
    }
    if (hints_[hintCursor_] == 0) {
        hintCursor_ = 0;
        if (hints_[0] == 0) {
            return 0;
        }
    }
    return ++hintCursor_;
}

ATask *ATaskList::GetTask(int32_t index) const {
    return index >= 0 && index < count_ ? items_[static_cast<size_t>(index)].get() : nullptr;
}

int32_t ATaskList::GetHint(int32_t slot) const {
    return slot >= 0 && slot < kHintSlots ? hints_[static_cast<size_t>(slot)] : 0;
}

void ATaskList::Reorder(const std::vector<const ATask *> &order) {
    std::vector<const ATask *> present;
    for (int32_t i = 0; i < count_; ++i) {
        present.push_back(items_[static_cast<size_t>(i)].get());
    }
    // The form with both end iterators also fails on unequal lengths, so past this point order has
    // exactly count_ entries, none null, and fits the array.
    if (!std::is_permutation(present.begin(), present.end(), order.begin(), order.end())) {
        return;
    }
    std::array<std::unique_ptr<ATask>, kMaxTasks> reordered;
    for (size_t i = 0; i < order.size(); ++i) {
        for (std::unique_ptr<ATask> &task : items_) {
            // Places already moved from are null and are passed over.
            if (task != nullptr && task.get() == order[i]) {
                reordered[i] = std::move(task);
                // A task's index is its place in the list.
                reordered[i]->SetIndex(static_cast<int16_t>(i));
                break;
            }
        }
    }
    items_ = std::move(reordered);
}
