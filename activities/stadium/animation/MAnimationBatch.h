#pragma once
// What a Stadium animation tells the batch it takes part in (SAnimationManager keeps the batch):
// that it ended, that it was cut short, and that it is going away. Through this the animations
// never reach the manager's class, which makes and starts them.

#include <cstdint>

class MAnimationBatch {
public:
    virtual ~MAnimationBatch() = default;

    // The animation at that position has ended; an index outside the batch is ignored.
    virtual void AnimationDone(int32_t index) = 0;
    // An animation of the batch was cut short.
    virtual void MarkCancelled() = 0;
    // The animation at that position is being destroyed: it leaves the batch as ended.
    virtual void Withdraw(int32_t index) = 0;
};
