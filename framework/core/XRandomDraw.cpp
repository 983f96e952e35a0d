/*
 * Draws distinct random offsets by trying again whenever one is already taken, and adds the low
 * bound only when a value is read.
 */
#include "framework/core/XRandomDraw.h"

#include "framework/core/Random.h"

#include <vector>

XRandomDraw::XRandomDraw(int32_t low, int32_t high, int32_t count) : low_(low), high_(high) {
    if (high_ < low_) {
        high_ = low_;
    }
    const int32_t range = high_ - low_ + 1;
    // Low 5, high 8 and count 0 give 4 offsets, so values 5 to 8; a count of 10 would reach 14,
    // past high.
    if (count < range) {
        count = range;
    }
    // Drawn values are marked, so a long list costs no more than its draws.
    std::vector<bool> drawn(static_cast<size_t>(count), false);
    for (int32_t i = 0; i < count; ++i) {
        int32_t offset;
        do {
            offset = Random(count);
        } while (drawn[static_cast<size_t>(offset)]);
        drawn[static_cast<size_t>(offset)] = true;
        values_.Add(offset);
    }
}

XRandomDraw::XRandomDraw(const XHandleArray<int32_t> &offsets, int32_t low)
    : low_(low), high_(low), values_(offsets) {}

int32_t XRandomDraw::GetValue(int32_t i) const {
    if (i < 0 || i >= values_.GetCount()) {
        return low_;
    }
    return low_ + *values_.ElementAt(i);
}
