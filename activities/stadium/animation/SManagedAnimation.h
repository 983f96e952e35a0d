#pragma once
// SManagedAnimation: the part of a Stadium animation that takes part in a batch of its
// animation manager (MAnimationBatch): its position in the batch and the manager, and how its
// notifications count as the end of the animation.
//
// The manager holds plain pointers to its animations, so an animation destroyed while it is in
// a batch leaves the batch as ended.

#include <cstdint>

class MAnimationBatch;

class SManagedAnimation {
public:
    SManagedAnimation() = default;
    virtual ~SManagedAnimation();
    SManagedAnimation(const SManagedAnimation &) = delete;
    SManagedAnimation &operator=(const SManagedAnimation &) = delete;

    // Ends the animation at once; its notification then ends it in its batch.
    virtual void Cancel() = 0;

    // In a batch: -4 (made to finish at once) marks the batch cancelled and ends the animation,
    // -3 (stopped) and -1 (program ran out) end it. Answers whether the code was taken; out of a
    // batch no code is.
    bool HandleNotification(int32_t code);

    void SetIndex(int32_t index) { index_ = index; }
    void SetManager(MAnimationBatch *manager) { manager_ = manager; }
    int32_t GetIndex() const { return index_; }
    MAnimationBatch *GetManager() const { return manager_; }

private:
    int32_t index_ = -1;
    MAnimationBatch *manager_ = nullptr;
};
