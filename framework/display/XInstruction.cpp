/*
 * Carries out the single steps of a classic animation's program on the XClassicAnim passed in.
 * Sprite and position changes return true, so several in a row take effect in one step; the other
 * instructions return false. The counting loop and the callback keep their progress in the
 * instruction itself, so running one changes what it does next time.
 */
#include "framework/display/XInstruction.h"

#include "framework/display/XClassicAnim.h"

// At index 5 the counter already reads 6, so d = -3 gives 6 - 1 - 3 = 2. The sum is made in 64
// bits so that an extreme d cannot overflow. A target equal to the count is accepted: it lies just
// past the last instruction.
void XInstruction::Jump(XClassicAnim &animation, int32_t d) {
    const int64_t target = int64_t{animation.GetPC()} - 1 + d;
    if (target >= 0 && target <= animation.GetCount()) {
        animation.SetPC(static_cast<int32_t>(target));
    }
}

bool XIPause::Execute(XClassicAnim &animation) {
    animation.ScheduleIn(ms_);
    return false;
}

bool XISetSpriteID::Execute(XClassicAnim &animation) {
    animation.SetSpriteID(spriteID_);
    return true;
}

bool XIMove::Execute(XClassicAnim &animation) {
    animation.OffsetBy(dx_, dy_);
    return true;
}

bool XIMoveTo::Execute(XClassicAnim &animation) {
    animation.MoveTo(XPoint(x_, y_));
    return true;
}

bool XISetSpriteIDAndMoveTo::Execute(XClassicAnim &animation) {
    animation.SetSpriteIDAndMoveTo(spriteID_, XPoint(x_, y_));
    return true;
}

// With n = 2 the counter goes 2, 1, 0, -1: the first two passes jump and the third falls through.
// A negative n never jumps, and the INT32_MIN test keeps the countdown from overflowing.
bool XIDecLoopNZ::Execute(XClassicAnim &animation) {
    if (counter_ == -1) {
        counter_ = n_;
    }
    const int32_t before = counter_;
    counter_ = before == INT32_MIN ? before : before - 1;
    if (before > 0) {
        Jump(animation, d_);
    }
    return false;
}

bool XILoop::Execute(XClassicAnim &animation) {
    // Running to the end, a loop that never ends would keep the rest of the program out of
    // reach: it is taken as its own exit.
    if (!(animation.IsRunningToEnd() && d_ <= 0)) {
        Jump(animation, d_);
    }
    return false;
}

bool XIQueueSound::Execute(XClassicAnim &animation) {
    if (!animation.IsRunningToEnd()) {
        animation.GetSound().Play(soundID_, 0);
    }
    return false;
}

bool XIPlaySound::Execute(XClassicAnim &animation) {
    if (!animation.IsRunningToEnd()) {
        animation.GetSound().Stop();
        animation.GetSound().Play(soundID_, 0);
    }
    return false;
}

bool XIKillSound::Execute(XClassicAnim &animation) {
    animation.GetSound().Stop();
    return false;
}

bool XILoopWhileSound::Execute(XClassicAnim &animation) {
    if (animation.GetSound().IsPlaying() != 0) {
        Jump(animation, d_);
    }
    return false;
}

bool XICallback::Execute(XClassicAnim &) {
    // Taken out first: the call may clear the program, and this instruction with it.
    std::unique_ptr<XAnimCallback> callback = std::move(callback_);
    // Empty on a second pass through this instruction, which then calls nothing.
    if (callback != nullptr) {
        callback->Call();
    }
    return false;
}

bool XISetCopyMode::Execute(XClassicAnim &animation) {
    animation.SetCopyMode(mode_);
    return false;
}

bool XISetScale::Execute(XClassicAnim &animation) {
    animation.SetScale(xScale_, yScale_);
    return false;
}
