#include "tools/fontgen/GlyphInk.h"

#include <algorithm>
#include <limits>

namespace fontgen {

GlyphInk CutToInk(const platform::Glyph &glyph) {
    GlyphInk ink;
    ink.glyph = &glyph;
    int32_t lo = glyph.width;
    int32_t hi = -1;
    ink.firstInk.assign(static_cast<size_t>(glyph.rows), -1);
    ink.lastInk.assign(static_cast<size_t>(glyph.rows), -1);
    for (int32_t r = 0; r < glyph.rows; ++r) {
        for (int32_t col = 0; col < glyph.width; ++col) {
            if (glyph.IsSet(col, r)) {
                lo = std::min(lo, col);
                hi = std::max(hi, col);
                if (ink.firstInk[static_cast<size_t>(r)] < 0) {
                    ink.firstInk[static_cast<size_t>(r)] = col;
                }
                ink.lastInk[static_cast<size_t>(r)] = col;
            }
        }
    }
    if (hi < 0) {
        return ink;
    }
    ink.shift = -(glyph.left + lo);
    ink.width = hi - lo + 1;
    for (size_t r = 0; r < ink.firstInk.size(); ++r) {
        if (ink.firstInk[r] >= 0) {
            ink.firstInk[r] -= lo;
            ink.lastInk[r] -= lo;
        }
    }
    return ink;
}

int32_t ClosestKerning(const GlyphInk &left, const GlyphInk &right, int32_t spacing) {
    int32_t closest = std::numeric_limits<int32_t>::min();
    for (size_t r = 0; r < left.lastInk.size(); ++r) {
        if (left.lastInk[r] < 0) {
            continue;
        }
        const int32_t y = static_cast<int32_t>(r) - left.glyph->top;
        for (size_t q = 0; q < right.firstInk.size(); ++q) {
            const int32_t yq = static_cast<int32_t>(q) - right.glyph->top;
            if (right.firstInk[q] < 0 || yq < y - 1 || yq > y + 1) {
                continue;
            }
            // The right letter's run starts at left.width + spacing + amount.
            closest =
                std::max(closest, 2 + left.lastInk[r] - right.firstInk[q] - left.width - spacing);
        }
    }
    return closest;
}

int32_t RoundPixels(int64_t sixtyFourths) {
    return static_cast<int32_t>(sixtyFourths >= 0 ? (sixtyFourths + 32) >> 6
                                                  : -((-sixtyFourths + 32) >> 6));
}

} // namespace fontgen
