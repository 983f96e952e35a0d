/*
 * Keeps the Stadium's actions in a deque and works through them in order until one has to wait.
 * SkipFeedback thins out the front for a click and then runs the queue itself. Two flags steer the
 * loop: the hold flag stops it once before a held entry, and the running flag turns a nested call
 * into a count that the outer loop works off.
 */
#include "activities/stadium/run/StadiumActionQueue.h"

#include "activities/stadium/StadiumPaneIds.h"
#include "activities/stadium/run/MStadiumActionRunner.h"

#include <algorithm>

namespace {

// Spoken feedback, fades and pictures a click may drop; never a generation.
bool IsSkippable(const SPaneAction &entry) {
    return entry.code > stadiumids::kLastUnskippable && entry.code != stadiumids::kShowStepAction;
}

} // namespace

void StadiumActionQueue::QueueAction(int32_t code, int32_t first, int32_t second) {
    actionQueue_.push_back({code, SPaneAction::HoldOf(code), first, second, 0, 0});
}

void StadiumActionQueue::QueueCommand(int32_t command, int32_t argument) {
    actionQueue_.push_back({0, 0, 0, -1, command, argument});
}

void StadiumActionQueue::PushAction(int32_t code, int32_t first, int32_t second) {
    actionQueue_.push_front({code, SPaneAction::HoldOf(code), first, second, 0, 0});
}

void StadiumActionQueue::SkipFeedback() {
    for (auto entry = actionQueue_.begin(); entry != actionQueue_.end();) {
        if (entry->hold != 0) {
            holdQueue_ = 1;
            break;
        }
        entry = IsSkippable(*entry) ? actionQueue_.erase(entry) : entry + 1;
    }
    RunNextAction();
}

void StadiumActionQueue::RunNextAction() {
    ++queueRunsPending_;
    if (runningQueue_ != 0) {
        return;
    }
    runningQueue_ = 1;
    // The destructor resets both fields on every way out, so an exception from CarryOut cannot
    // leave the queue marked as running.
    struct Guard {
        StadiumActionQueue *queue;
        ~Guard() {
            queue->runningQueue_ = 0;
            queue->queueRunsPending_ = 0;
        }
    } guard{this};
    while (queueRunsPending_ > 0) {
        --queueRunsPending_;
        waitingOnFeedback_ = 0;
        while (!actionQueue_.empty()) {
            const SPaneAction action = actionQueue_.front();
            actionQueue_.pop_front();
            if (action.hold != 0 && holdQueue_ != 0) {
                // The held entry goes back to the front and the hold is used up, so the next
                // continuation carries it out.
                actionQueue_.push_front(action);
                holdQueue_ = 0;
                break;
            }
            if (IsSkippable(action) && IsCommandWaiting()) {
                continue;
            }
            if (!runner_.CarryOut(action)) {
                waitingOnFeedback_ = IsSkippable(action) ? 1 : 0;
                break;
            }
        }
    }
}

bool StadiumActionQueue::IsCommandWaiting() const {
    return std::any_of(actionQueue_.begin(), actionQueue_.end(),
                       [](const SPaneAction &entry) { return entry.code == 0; });
}
