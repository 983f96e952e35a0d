#pragma once
// XRandomDraw: a random ordering drawn with the program's Random: distinct offsets from a low
// value, so that (low, high, 0) gives a random permutation of low .. high. It can also hold a
// stored order again, to replay it.

#include "framework/core/XHandleArray.h"

#include <cstdint>

class XRandomDraw {
public:
    // Draws at once: high below low counts as low; count below the range's size counts as the
    // size. Offset i is drawn from 0 .. count - 1 until it differs from every earlier one.
    XRandomDraw(int32_t low, int32_t high, int32_t count);
    // A stored array of offsets, drawn nothing.
    XRandomDraw(const XHandleArray<int32_t> &offsets, int32_t low);

    // low + offset i; an index outside the array reads offset 0.
    int32_t GetValue(int32_t i) const;
    int32_t GetCount() const { return values_.GetCount(); }
    const XHandleArray<int32_t> &GetOffsets() const { return values_; }

private:
    int32_t low_ = 0;
    int32_t high_ = 0;
    XHandleArray<int32_t> values_;
};
