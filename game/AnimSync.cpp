/*
 * Turns elapsed clock time into whole steps for a group of animations. Start sets the step and the
 * count and resumes the timer; Fire moves the entries by the steps that have come due, and the
 * firing after the last step calls Finish. Finish and the destructor share a flag on Finish's
 * stack that tells whether the sync died during the broadcast.
 */
#include "game/AnimSync.h"

#include "framework/display/XAnimation.h"
#include "platform/Clock.h"

#include <algorithm>

AnimSync::AnimSync(int32_t periodMs, int32_t deleteWhenDone)
    : XTimer(periodMs, 1), deleteWhenDone_(deleteWhenDone) {
    if (deleteWhenDone_ != 0) {
        self_.reset(this);
    }
}

AnimSync::~AnimSync() {
    if (finishing_ != nullptr) {
        *finishing_ = true;
    }
    // Deleted before it was done: the deletion under way is the only one.
    static_cast<void>(self_.release());
}

void AnimSync::AddAnimation(XAnimation *animation, int16_t xFactor, int16_t yFactor) {
    if (animation != nullptr) {
        entries_.push_back({animation, xFactor, yFactor});
    }
}

int32_t AnimSync::Start(int16_t stepX, int16_t stepY, int16_t steps) {
    if (!IsSuspended()) {
        return 0;
    }
    stepX_ = stepX;
    stepY_ = stepY;
    remaining_ = steps;
    Resume();
    return 1;
}

// The step clock restarts here, so time spent suspended is never made up as steps.
void AnimSync::Resume() {
    XTimer::Resume();
    lastStep_ = platform::TickCount();
}

void AnimSync::MoveAll(int32_t steps) {
    for (const Entry &entry : entries_) {
        entry.animation->OffsetBy(entry.xFactor * stepX_ * steps, entry.yFactor * stepY_ * steps);
    }
}

void AnimSync::Fire() {
    if (remaining_ <= 0) {
        stepX_ = 0;
        stepY_ = 0;
        remaining_ = 0;
        Finish();
        return;
    }
    const int32_t period = std::max<int32_t>(GetPeriod(), 1);
    const auto elapsed = static_cast<int32_t>(platform::TickCount() - lastStep_);
    const int32_t n = std::min<int32_t>(remaining_, std::max(elapsed, 0) / period);
    if (n <= 0) {
        return;
    }
    // Advances by whole periods, not to the present, so the remainder counts next time: with a
    // period of 50 and 130 elapsed, n is 2 and 30 carries over.
    lastStep_ += static_cast<uint32_t>(n * period);
    remaining_ = static_cast<int16_t>(remaining_ - n);
    MoveAll(n);
}

void AnimSync::Finish() {
    if (finishing_ != nullptr) {
        return;
    }
    bool deleted = false;
    finishing_ = &deleted;
    Suspend();
    if (remaining_ > 0) {
        MoveAll(remaining_);
        remaining_ = 0;
    }
    Broadcast(kDoneMessage);
    // A listener deleted the sync, so no member may be touched from here on, finishing_ included.
    if (deleted) {
        return;
    }
    finishing_ = nullptr;
    // Deleted on the way out, when nothing here touches it any more.
    const std::unique_ptr<AnimSync> done = std::move(self_);
}
