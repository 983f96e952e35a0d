#pragma once
// XClassicAnim: a sprite animation driven by a small program of instructions (XInstruction.h).
//
// Each due step executes instructions one after another until one ends the step (typically a
// pause, which schedules the next step); an instruction that ends the step without scheduling
// leaves the animation due, so every pass of a loop takes at least one tick and a program can
// never spin inside one step. When the program runs off its end the instructions are deleted,
// and the next step reports -1 (finished).
//
// Stop keeps the program and its counter, so Start resumes where it stopped. RunToEnd executes
// the rest of the program at once, without sounds, then leaves the animation idle with no
// program (-4). It always finishes: an endless loop falls through while running to the end
// (XILoop), and after kRunToEndLimit instructions whatever is left is dropped (a program whose
// own instructions keep jumping back cannot hold the caller forever).

#include "framework/display/XInstruction.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/sound/XChannelSound.h"

#include <memory>
#include <vector>

class XClassicAnim : public XSpriteAnimation {
public:
    static constexpr int32_t kInitialCapacity = 32;
    static constexpr int32_t kCapacityStep = 16;
    static constexpr int32_t kRunToEndLimit = 100000;

    XClassicAnim(XAnimationLayer *layer, int32_t x, int32_t y, int32_t spriteID);
    ~XClassicAnim() override;

    void Step() override;
    // Only while running: stops the sound; the program and its counter stay.
    void Stop() override;
    // Deactivation stops; activation with instructions left starts.
    void SetActive(bool active) override;

    virtual bool IsRunning() const { return nextTime_ != kNotScheduled; }
    virtual void RunToEnd();
    // Takes the instruction over, then Start (so an idle active animation is scheduled now).
    virtual void Append(XInstruction *instruction);
    virtual int32_t IndexOf(const XInstruction *instruction) const;
    // Ignored outside 0 .. count.
    virtual void SetPC(int32_t pc);
    virtual void GoToEnd();
    // Executes the instruction at the counter (moved past it first); false at the end.
    virtual bool ExecuteNext();
    virtual void ClearInstructions();

    void Append(std::unique_ptr<XInstruction> instruction) { Append(instruction.release()); }
    void JumpBy(int32_t d);
    int32_t GetPC() const { return pc_; }
    int32_t GetCount() const { return count_; }
    int32_t GetCapacity() const { return static_cast<int32_t>(instructions_.size()); }
    XChannelSound &GetSound() { return sound_; }
    bool IsRunningToEnd() const { return runningToEnd_ != 0; }

private:
    int32_t pc_ = 0;
    int32_t count_ = 0;
    // Its size is the capacity; entries from count on are empty.
    std::vector<std::unique_ptr<XInstruction>> instructions_;
    XChannelSound sound_;
    int32_t runningToEnd_ = 0;
};
