#pragma once
// StadiumActionQueue: the Stadium pane's first-in, first-out list of numbered actions, with the
// flags that say what the queue waits for. Its owner carries each entry out; an entry either
// lets the next follow at once or starts something that takes time, and the queue goes on when
// that reports its end (a media's done command, the end of an animation batch, or the queue's
// own run command posted to the pane).

#include "activities/stadium/run/SPaneAction.h"

#include <cstdint>
#include <deque>

class MStadiumActionRunner;

class StadiumActionQueue {
public:
    explicit StadiumActionQueue(MStadiumActionRunner &runner) : runner_(runner) {}

    void QueueAction(int32_t code, int32_t first = 0, int32_t second = -1);
    void QueueCommand(int32_t command, int32_t argument);
    void PushAction(int32_t code, int32_t first = 0, int32_t second = -1);
    // Drops the spoken feedback at the queue's head, stopping at the first held action.
    void SkipFeedback();
    // Carries out the head entry and every immediate action after it, up to one that waits.
    // A call made while the queue runs (a media that ends at once) continues it afterwards
    // instead of nesting. A command waiting in the queue was a press: the feedback ahead of it
    // that a click may skip is dropped when its turn comes, past the held entries at which the
    // press's own skip stopped, so the press takes effect without a second click.
    void RunNextAction();

    // The queue waits for its run command, an animation batch or a media.
    bool IsBusy() const { return commandPosted_ != 0 || animating_ != 0 || waitingForMedia_ != 0; }
    const std::deque<SPaneAction> &GetActionQueue() const { return actionQueue_; }
    int32_t IsQueueHeld() const { return holdQueue_; }
    int32_t IsCommandPosted() const { return commandPosted_; }
    void SetCommandPosted(int32_t posted) { commandPosted_ = posted; }
    int32_t IsAnimating() const { return animating_; }
    void SetAnimating(int32_t animating) { animating_ = animating; }
    int32_t IsWaitingForMedia() const { return waitingForMedia_; }
    void SetWaitingForMedia(int32_t waiting) { waitingForMedia_ = waiting; }
    // The queue waits for the media of feedback a click may skip (not a held entry's).
    bool IsWaitingForFeedback() const { return waitingForMedia_ != 0 && waitingOnFeedback_ != 0; }
    // Set while action 0 hands its command to the pane, which then takes it although busy.
    int32_t IsCommandFromQueue() const { return commandFromQueue_; }
    void SetCommandFromQueue(int32_t fromQueue) { commandFromQueue_ = fromQueue; }

private:
    // A deferred command (action 0) waits in the queue.
    bool IsCommandWaiting() const;

    MStadiumActionRunner &runner_;
    int32_t holdQueue_ = 0;
    std::deque<SPaneAction> actionQueue_;
    int32_t commandPosted_ = 0;
    int32_t animating_ = 0;
    int32_t waitingForMedia_ = 0;
    int32_t commandFromQueue_ = 0;
    // The action the queue last stopped at is one a click may skip.
    int32_t waitingOnFeedback_ = 0;
    // RunNextAction's loop: set while it runs; the calls that came meanwhile.
    int32_t runningQueue_ = 0;
    int32_t queueRunsPending_ = 0;
};
