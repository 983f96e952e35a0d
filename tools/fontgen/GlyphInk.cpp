/*
 * Cuts rasterised glyphs to their inked columns and works out how closely a pair of them may be
 * kerned. A run keeps a pointer to the glyph it was cut from, and ClosestKerning reads the glyph's
 * rows through that pointer, so the glyph must outlive its run.
 */
#include "tools/fontgen/GlyphInk.h"

#include <algorithm>
#include <limits>

namespace fontgen {

GlyphInk CutToInk(const platform::Glyph &glyph) {
    GlyphInk ink;
    ink.glyph = &glyph;
    // lo starts past the last column and hi before the first, so the first inked pixel sets both,
    // and hi still at -1 after the loops means a glyph without ink.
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
    // With glyph.left 1 and ink in columns 2 to 6, shift is -3 and width 5; column 2 then lies at
    // run column 1 - 3 + 2 = 0.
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
    if (!left.HasInk() || !right.HasInk()) {
        return std::numeric_limits<int32_t>::min();
    }
    // A run starts `shift` columns before its glyph's pen, and the right letter's run starts
    // left.width + spacing + the kerning after the left one's.
    const int32_t pens = platform::ClosestPenDistance(platform::GetInkRows(*left.glyph),
                                                      platform::GetInkRows(*right.glyph));
    if (pens == platform::kNoCloseRows) {
        return std::numeric_limits<int32_t>::min();
    }
    // Solves the pen distance for the kerning: with pens 8, left.width 7, spacing 2 and both
    // shifts -1, the result is 8 - 7 - 2 + 1 - 1 = -1.
    return pens - left.width - spacing - right.shift + left.shift;
}

int32_t RoundPixels(int64_t sixtyFourths) {
    // Negative values are negated before the shift so that halves go away from 0 on both sides: 32
    // gives 1, -32 gives -1, and 31 and -31 give 0.
    return static_cast<int32_t>(sixtyFourths >= 0 ? (sixtyFourths + 32) >> 6
                                                  : -((-sixtyFourths + 32) >> 6));
}

} // namespace fontgen
