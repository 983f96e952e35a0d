#pragma once
// The instructions of a classic animation's program (XClassicAnim), and the stock set.
//
// Execute does one instruction's work on the animation and answers whether the animation goes
// on with the next instruction in the same step (true) or ends the step (false). An instruction
// that ends the step without scheduling the animation (a jump, a sound, a copy mode) leaves it
// due, so the program goes on at the next layer tick; only a pause moves the next step later.
//
// Jumps are relative to the jumping instruction: to jump by d is to continue at its index + d
// (d = 0 jumps to itself). A jump outside the program is ignored, and the program simply goes
// on with the next instruction.
//
// While the animation runs to its end (XClassicAnim::RunToEnd) sounds are not played, and an
// endless loop (XILoop back to itself or an earlier instruction) falls through instead of
// jumping, so the rest of the program is reached; loops that count down still run their passes.

#include "framework/core/XFixed.h"

#include <cstdint>
#include <memory>

class XClassicAnim;

class XInstruction {
public:
    XInstruction() = default;
    virtual ~XInstruction() = default;
    XInstruction(const XInstruction &) = delete;
    XInstruction &operator=(const XInstruction &) = delete;

    virtual bool Execute(XClassicAnim &animation) = 0;

protected:
    // Continues the program at this instruction's index + d (the program counter has already
    // moved past this instruction).
    static void Jump(XClassicAnim &animation, int32_t d);
};

// Schedules the next step ms from now.
class XIPause : public XInstruction {
public:
    explicit XIPause(int32_t ms) : ms_(ms) {}
    bool Execute(XClassicAnim &animation) override;

private:
    int32_t ms_;
};

class XISetSpriteID : public XInstruction {
public:
    explicit XISetSpriteID(int32_t spriteID) : spriteID_(spriteID) {}
    bool Execute(XClassicAnim &animation) override;

private:
    int32_t spriteID_;
};

class XIMove : public XInstruction {
public:
    XIMove(int32_t dx, int32_t dy) : dx_(dx), dy_(dy) {}
    bool Execute(XClassicAnim &animation) override;

private:
    int32_t dx_;
    int32_t dy_;
};

class XIMoveTo : public XInstruction {
public:
    XIMoveTo(int32_t x, int32_t y) : x_(x), y_(y) {}
    bool Execute(XClassicAnim &animation) override;

private:
    int32_t x_;
    int32_t y_;
};

class XISetSpriteIDAndMoveTo : public XInstruction {
public:
    XISetSpriteIDAndMoveTo(int32_t spriteID, int32_t x, int32_t y)
        : spriteID_(spriteID), x_(x), y_(y) {}
    bool Execute(XClassicAnim &animation) override;

private:
    int32_t spriteID_;
    int32_t x_;
    int32_t y_;
};

// Jumps by d while its counter, set to n on entering the loop, counts down: the instructions
// from the target up to this one run n + 1 times, and the counter is left ready (-1) for the
// next time the loop is entered.
class XIDecLoopNZ : public XInstruction {
public:
    XIDecLoopNZ(int32_t d, int32_t n) : d_(d), n_(n) {}
    bool Execute(XClassicAnim &animation) override;
    int32_t GetCounter() const { return counter_; }

private:
    int32_t d_;
    int32_t n_;
    int32_t counter_ = -1;
};

// Always jumps by d (except backwards while running to the end).
class XILoop : public XInstruction {
public:
    explicit XILoop(int32_t d) : d_(d) {}
    bool Execute(XClassicAnim &animation) override;

private:
    int32_t d_;
};

// Plays the id on the animation's sound without stopping what it plays.
class XIQueueSound : public XInstruction {
public:
    explicit XIQueueSound(int32_t soundID) : soundID_(soundID) {}
    bool Execute(XClassicAnim &animation) override;

private:
    int32_t soundID_;
};

// Stops the animation's sound and plays the id on it.
class XIPlaySound : public XInstruction {
public:
    explicit XIPlaySound(int32_t soundID) : soundID_(soundID) {}
    bool Execute(XClassicAnim &animation) override;

private:
    int32_t soundID_;
};

class XIKillSound : public XInstruction {
public:
    bool Execute(XClassicAnim &animation) override;
};

// Jumps by d while the animation's sound plays.
class XILoopWhileSound : public XInstruction {
public:
    explicit XILoopWhileSound(int32_t d) : d_(d) {}
    bool Execute(XClassicAnim &animation) override;

private:
    int32_t d_;
};

// What XICallback calls: the caller's own object.
class XAnimCallback {
public:
    virtual ~XAnimCallback() = default;
    virtual void Call() = 0;
};

// Calls its callback once; the callback is deleted after its call, or with the instruction
// when it was never called.
class XICallback : public XInstruction {
public:
    explicit XICallback(std::unique_ptr<XAnimCallback> callback) : callback_(std::move(callback)) {}
    bool Execute(XClassicAnim &animation) override;

private:
    std::unique_ptr<XAnimCallback> callback_;
};

class XISetCopyMode : public XInstruction {
public:
    explicit XISetCopyMode(int32_t mode) : mode_(mode) {}
    bool Execute(XClassicAnim &animation) override;

private:
    int32_t mode_;
};

class XISetScale : public XInstruction {
public:
    XISetScale(XFixed xScale, XFixed yScale) : xScale_(xScale), yScale_(yScale) {}
    bool Execute(XClassicAnim &animation) override;

private:
    XFixed xScale_;
    XFixed yScale_;
};
