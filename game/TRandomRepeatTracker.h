#pragma once
// Random choice without early repeats. A tracker in mode 1 hands out every item once before any
// comes back (a cycle); in any other mode it never hands out the same item twice in a row. Media
// sets keep one tracker per set in the host pane's registry (TRepeatTrackerMap), so the variety
// holds across every preparation for as long as the pane lives.
//
// No choice ever loops or draws from an empty range: weights that sum to 0 draw as if each
// were 1, and a tracker with nothing left to vary (no item, or one item in mode 0) answers 0.

#include "framework/core/XHandleArray.h"

#include <cstdint>

// The plain weighted draw over all the weights: item i with probability weight i / sum.
int32_t WeightedChoice(const XHandleArray<uint32_t> &weights);

class TRandomRepeatTracker {
public:
    static constexpr int32_t kMaxItems = 32;

    // A count above 32 is limited to 32; a negative one counts as none.
    TRandomRepeatTracker(int32_t count, int32_t mode);
    virtual ~TRandomRepeatTracker() = default;

    int32_t ChooseUnweighted();
    // The weights of items 0 .. count - 1 (missing ones count as 0).
    int32_t Choose(const XHandleArray<uint32_t> &weights);

    uint32_t GetKey() const { return key_; }
    void SetKey(uint32_t key) { key_ = key; }
    int32_t GetMode() const { return mode_; }
    int32_t GetCount() const { return count_; }
    uint32_t GetUsedMask() const { return used_; }

private:
    bool IsUsed(int32_t item) const { return (used_ >> item & 1u) != 0; }

    uint32_t key_ = 0;
    int32_t mode_;
    uint32_t used_ = 0;
    int32_t count_;
    int32_t last_ = -1;
};
