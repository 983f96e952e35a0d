/*
 * Runs a list of instructions as an animation, with pc_ naming the next one and count_ the number
 * held. Append stores an instruction and starts the animation; Step then executes instructions
 * while the animation is due. Instructions act on the animation they are given, so they can move
 * the counter or change the program during a step. Running off the end clears the program, and the
 * following Step finds it empty and notifies that it has finished.
 */
#include "framework/display/XClassicAnim.h"

#include <climits>

XClassicAnim::XClassicAnim(XAnimationLayer *layer, int32_t x, int32_t y, int32_t spriteID)
    : XSpriteAnimation(layer), instructions_(kInitialCapacity) {
    MoveTo(XPoint(x, y));
    SetSpriteID(spriteID);
}

XClassicAnim::~XClassicAnim() = default;

void XClassicAnim::Step() {
    if (count_ == 0) {
        SetNextTime(kNotScheduled);
        Notify(kAnimFinished);
        return;
    }
    const int32_t now = GetAnimationClock();
    bool goOn = true;
    // The conditions are tested anew after each instruction, since it may have rescheduled the
    // animation, moved the counter or emptied the program.
    while (goOn && pc_ < count_ && nextTime_ < now) {
        goOn = ExecuteNext();
    }
    if (pc_ >= count_) {
        ClearInstructions();
    }
}

void XClassicAnim::Stop() {
    if (IsRunning()) {
        sound_.Stop();
        XAnimation::Stop();
    }
}

void XClassicAnim::SetActive(bool active) {
    const bool wasActive = IsActive();
    if (!active && wasActive) {
        Stop();
    }
    XSpriteAnimation::SetActive(active);
    // Starts only on a real change from inactive to active, and only with instructions left.
    if (active && !wasActive && pc_ < count_) {
        Start();
    }
}

void XClassicAnim::RunToEnd() {
    if (!IsRunning()) {
        return;
    }
    sound_.Stop();
    runningToEnd_ = 1;
    // The schedule is not looked at here, nor is the answer of ExecuteNext, so pauses do not hold
    // up the run.
    for (int32_t executed = 0; pc_ < count_ && executed < kRunToEndLimit; ++executed) {
        ExecuteNext();
    }
    runningToEnd_ = 0;
    ClearInstructions();
    SetNextTime(kNotScheduled);
    Notify(kAnimEnded);
}

void XClassicAnim::Append(XInstruction *instruction) {
    // Ownership is taken before the array may grow, so the instruction is deleted if growing
    // throws. Capacity goes from 32 to 48, then 64.
    std::unique_ptr<XInstruction> owned(instruction);
    if (count_ >= GetCapacity()) {
        instructions_.resize(instructions_.size() + kCapacityStep);
    }
    instructions_[count_] = std::move(owned);
    ++count_;
    Start();
}

int32_t XClassicAnim::IndexOf(const XInstruction *instruction) const {
    for (int32_t i = 0; i < count_; ++i) {
        if (instructions_[i].get() == instruction) {
            return i;
        }
    }
    return -1;
}

void XClassicAnim::SetPC(int32_t pc) {
    // A counter equal to count_ is allowed and means the end of the program.
    if (pc >= 0 && pc <= count_) {
        pc_ = pc;
    }
}

void XClassicAnim::JumpBy(int32_t d) {
    // Added in 64 bits, so a huge distance cannot wrap round into the valid range.
    const int64_t target = int64_t{pc_} + d;
    if (target >= 0 && target <= count_) {
        SetPC(static_cast<int32_t>(target));
    }
}

void XClassicAnim::GoToEnd() {
    if (count_ > 0) {
        SetPC(count_);
    }
}

bool XClassicAnim::ExecuteNext() {
    if (pc_ < 0) {
        pc_ = 0;
    }
    if (pc_ >= count_) {
        return false;
    }
    // The instruction may change the program (a callback may clear it or append to it): it is
    // reached through its own pointer, not the array.
    XInstruction *instruction = instructions_[pc_].get();
    // The counter moves on before the instruction runs, so jumps count from the following one: at
    // index 4 the counter is already 5, and JumpBy(-1) repeats the same instruction.
    ++pc_;
    return instruction->Execute(*this);
}

void XClassicAnim::ClearInstructions() {
    if (count_ > 0) {
        count_ = 0;
        pc_ = 0;
        std::vector<std::unique_ptr<XInstruction>> old(kInitialCapacity);
        // The old instructions are deleted as the local array goes out of scope, when the
        // animation already has an empty program of the initial capacity.
        old.swap(instructions_);
    }
}
