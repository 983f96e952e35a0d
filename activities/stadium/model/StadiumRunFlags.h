#pragma once
// StadiumRunFlags: how the Stadium's run stands. Whether it runs and how far, whether a Step is
// under way, whether the problem was solved, whether the clock may queue the next generation,
// whether the generation computed ahead went stale, and whether the last step failed.

#include <cstdint>

class StadiumRunFlags {
public:
    // 0 stopped, 1 running freely, 2 up to the step limit, 3 past it.
    int32_t GetRunMode() const { return runMode_; }
    void SetRunMode(int32_t runMode) { runMode_ = runMode; }
    // Stopped; what was computed ahead no longer follows.
    void Stop() {
        nextStale_ = 1;
        runMode_ = 0;
    }
    int32_t IsStepping() const { return stepping_; }
    void SetStepping(int32_t stepping) { stepping_ = stepping; }
    int32_t IsSolved() const { return solved_; }
    void SetSolved(int32_t solved) { solved_ = solved; }
    int32_t IsReadyForTick() const { return readyForTick_; }
    void SetReadyForTick(int32_t ready) { readyForTick_ = ready; }
    int32_t IsNextStale() const { return nextStale_; }
    void SetNextStale(int32_t stale) { nextStale_ = stale; }
    int32_t IsStepFailed() const { return stepFailed_; }
    void SetStepFailed(int32_t failed) { stepFailed_ = failed; }
    // Whether a drag may start now.
    bool CanPickUp() const { return runMode_ == 0 && stepping_ == 0 && solved_ == 0; }

private:
    int32_t runMode_ = 0;
    int32_t stepping_ = 0;
    int32_t solved_ = 0;
    int32_t readyForTick_ = 1;
    int32_t nextStale_ = 1;
    // A generation whose step failed is neither shown nor counted.
    int32_t stepFailed_ = 0;
};
