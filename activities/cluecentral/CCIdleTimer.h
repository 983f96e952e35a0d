#pragma once
// CCIdleTimer: prompts a child who does nothing in Clue Central. Started at the end of a
// greeting and at every press while it runs, it gives one hint after 30 s of idleness and
// perhaps one more 30 s later, then waits to be started again. It never talks over media or a
// sound clue, and does nothing while the pane has no mystery.

#include "framework/core/XTimer.h"

#include <cstdint>

class MCluePane;

class CCIdleTimer : public XTimer {
public:
    static constexpr int32_t kPeriodMs = 30000;
    static constexpr int32_t kFirstHint = 720032;
    static constexpr int32_t kSecondHint = 720033;

    explicit CCIdleTimer(MCluePane *pane);

    void Fire() override;
    // A new cycle from now.
    void Restart();
    // Stops a running cycle, to be picked up again by Continue.
    void Interrupt();
    void Continue();

    bool IsRunning() const { return !IsSuspended(); }
    // 0 never started, 1 waiting for the first hint, 2 the first expiry has passed.
    int32_t GetHintCount() const { return hintCount_; }

private:
    MCluePane *pane_;
    int32_t hintCount_ = 0;
    int32_t interrupted_ = 0;
};
