#pragma once
// StagedAnim: a sequence animation that moves around a ring of stages. Each stage has a forward
// and a backward 'ANIM' sequence; the animation rests on the first frame of the current stage's
// forward sequence, plays a transition on each step and rests again on the next stage (forward
// from the last stage goes to stage 0, backward from stage 0 to the last).
//
// With no current stage (-1) stepping and the end of a transition do nothing, and there is no
// current record to copy.

#include "game/TSequenceAnimation.h"

#include <cstdint>
#include <vector>

struct StagedAnimStage {
    int32_t key = 0;
    int32_t forward = 0;
    int32_t backward = 0;
};

class StagedAnim : public TSequenceAnimation {
public:
    static constexpr int32_t kTrackCount = 10;

    StagedAnim(XAnimationLayer *layer, int32_t count, const StagedAnimStage *stages,
               int32_t startStage);
    StagedAnim(XAnimationLayer *layer, const std::vector<StagedAnimStage> &stages,
               int32_t startStage);
    ~StagedAnim() override;

    void Notify(int32_t code) override;

    void AddStage(const StagedAnimStage &stage);
    void InsertStage(const StagedAnimStage &stage, int32_t index);
    // Removes one record when 0 < index < count; the current record stays current.
    void RemoveStage(int32_t index);
    void RemoveStageByKey(int32_t key);
    int32_t FindStage(int32_t key) const;
    void GoToStage(int32_t index);
    void GoToStageByKey(int32_t key);
    void Step(bool forward);
    // A copy of the current record; false (and nothing copied) without a current stage.
    bool GetCurrentStage(StagedAnimStage &stage) const;

    int32_t GetCurrentIndex() const { return current_; }
    int32_t GetStageCount() const { return static_cast<int32_t>(stages_.size()); }
    using TSequenceAnimation::Step;

private:
    void Rest();

    std::vector<StagedAnimStage> stages_;
    int32_t current_ = -1;
};
