/*
 * Keeps an ordered ring of stages and an index, current_, into it. While idle, the current stage's
 * forward sequence is queued and held at frame 0; Step queues a transition if another is needed,
 * moves current_ on and starts it. When the transition finishes, Notify puts the animation to rest
 * at the stage current_ already names. An index outside the list means no current stage.
 */
#include "game/StagedAnim.h"

#include "framework/display/XSequence.h"

#include <algorithm>

StagedAnim::StagedAnim(XAnimationLayer *layer, int32_t count, const StagedAnimStage *stages,
                       int32_t startStage)
    : TSequenceAnimation(layer, kTrackCount, 0, nullptr) {
    for (int32_t i = 0; i < count; ++i) {
        stages_.push_back(stages[i]);
    }
    current_ = std::clamp(startStage, -1, GetStageCount());
}

StagedAnim::StagedAnim(XAnimationLayer *layer, const std::vector<StagedAnimStage> &stages,
                       int32_t startStage)
    : TSequenceAnimation(layer, kTrackCount, 0, nullptr), stages_(stages) {
    current_ = std::clamp(startStage, -1, GetStageCount());
}

StagedAnim::~StagedAnim() = default;

void StagedAnim::AddStage(const StagedAnimStage &stage) {
    stages_.push_back(stage);
}

void StagedAnim::InsertStage(const StagedAnimStage &stage, int32_t index) {
    index = std::clamp(index, 0, GetStageCount());
    stages_.insert(stages_.begin() + index, stage);
    if (current_ == index) {
        ++current_;
    }
}

// Stage 0 is refused along with indices out of range, so a failed key lookup (-1) removes nothing.
// Removing a stage before the current one shifts current_ down; removing the current one leaves
// none.
void StagedAnim::RemoveStage(int32_t index) {
    if (index <= 0 || index >= GetStageCount()) {
        return;
    }
    stages_.erase(stages_.begin() + index);
    if (index < current_) {
        --current_;
    } else if (index == current_) {
        current_ = -1;
    }
}

void StagedAnim::RemoveStageByKey(int32_t key) {
    RemoveStage(FindStage(key));
}

int32_t StagedAnim::FindStage(int32_t key) const {
    for (int32_t i = 0; i < GetStageCount(); ++i) {
        if (stages_[static_cast<size_t>(i)].key == key) {
            return i;
        }
    }
    return -1;
}

// Needs a valid current_, which both callers check first. The queued forward sequence is what a
// later forward Step starts.
void StagedAnim::Rest() {
    PlaySequence(kSequenceType, stages_[static_cast<size_t>(current_)].forward, true);
    GoToFrame(0);
}

// An unknown key arrives from GoToStageByKey as -1 and so ends with no current stage.
void StagedAnim::GoToStage(int32_t index) {
    ClearQueueIfIdle();
    if (index < 0 || index >= GetStageCount()) {
        current_ = -1;
        return;
    }
    current_ = index;
    Rest();
}

void StagedAnim::GoToStageByKey(int32_t key) {
    GoToStage(FindStage(key));
}

void StagedAnim::Step(bool forward) {
    if (current_ < 0 || current_ >= GetStageCount()) {
        return;
    }
    const StagedAnimStage &stage = stages_[static_cast<size_t>(current_)];
    if (IsRunning()) {
        EndSequence();
        PlaySequence(kSequenceType, forward ? stage.forward : stage.backward, true);
    } else if (!forward) {
        // At rest the forward sequence is queued, so it must be cleared before going backward;
        // going forward just starts it.
        ClearQueueIfIdle();
        PlaySequence(kSequenceType, stage.backward, true);
    }
    const int32_t count = GetStageCount();
    // Moved before Start, so the finish notification rests at the destination. With 3 stages,
    // backward from 0 gives (0 + 3 - 1) % 3 = 2; without adding the count the remainder would be
    // -1.
    current_ = forward ? (current_ + 1) % count : (current_ + count - 1) % count;
    Start();
}

void StagedAnim::Notify(int32_t code) {
    TSequenceAnimation::Notify(code);
    if (code == kAnimFinished && current_ >= 0 && current_ < GetStageCount()) {
        Rest();
    }
}

bool StagedAnim::GetCurrentStage(StagedAnimStage &stage) const {
    if (current_ < 0 || current_ >= GetStageCount()) {
        return false;
    }
    stage = stages_[static_cast<size_t>(current_)];
    return true;
}
