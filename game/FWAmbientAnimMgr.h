#pragma once
// FWAmbientAnimMgr: the ambient animations of a FarwindPane. Each firing draws the next delay
// in [shortest, longest) and, when the pane plays nothing (side media included) and the child
// is not dragging on it, plays one entry: the only one, or one drawn at random that differs from
// the last played (the last index starts at 0, so among several the first play is never entry
// 0). Five minutes after the clock was last restarted (StopMedia restarts it) the manager
// suspends itself after its play, so at most one more plays.

#include "framework/core/XTimer.h"

#include <cstdint>
#include <vector>

class FarwindPane;

class FWAmbientAnimMgr : public XTimer {
public:
    static constexpr int32_t kShortestMs = 45000;
    static constexpr int32_t kLongestMs = 60000;
    static constexpr uint32_t kQuietAfterMs = 300000;

    struct Entry {
        int32_t id;
        int32_t kind; // 0 a sound, 1 an animation
        int32_t order;
    };

    explicit FWAmbientAnimMgr(FarwindPane *pane);

    // A new random delay, counted from now.
    void Resume() override;
    void Fire() override;
    // Resume, and the five minutes start again now.
    void RestartClock();

    void AddEntry(int32_t id, int32_t kind, int32_t order) {
        entries_.push_back({id, kind, order});
    }
    // Used from the next delay on.
    void SetInterval(int32_t shortestMs, int32_t longestMs);

    int32_t GetEntryCount() const { return static_cast<int32_t>(entries_.size()); }

private:
    void DrawPeriod();

    std::vector<Entry> entries_;
    FarwindPane *pane_;
    int32_t shortestMs_ = kShortestMs;
    int32_t longestMs_ = kLongestMs;
    uint32_t clockStart_;
    int32_t lastIndex_ = 0;
};
