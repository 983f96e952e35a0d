#pragma once
// A rasterised glyph cut to its ink, as the bitmap fonts and the words on the sample pictures set
// their letters: the run spans the glyph from its first inked column to its last, so one spacing
// after every letter is the gap between two, whatever side bearings the face gave each letter
// (and a mono bitmap's blank edge column too). Mono hinting moves a glyph's ink by a pixel
// against the face's unhinted advances, which left words set by those advances unevenly spaced.

#include "platform/Fonts.h"

#include <cstdint>
#include <vector>

namespace fontgen {

struct GlyphInk {
    const platform::Glyph *glyph = nullptr;
    int32_t width = 0; // from the first inked column to the last; 0 without ink
    int32_t shift = 0; // columns the ink moves right (left when negative) from the glyph's place
    // Per glyph row, the run's first and last inked column (-1 for a row without ink).
    std::vector<int32_t> firstInk;
    std::vector<int32_t> lastInk;

    bool HasInk() const { return width > 0; }
};

// The glyph's ink run; glyph column `col` lies at run column glyph.left + shift + col.
GlyphInk CutToInk(const platform::Glyph &glyph);

// The most the pair may be drawn closer than `spacing` after the left run sets it (0 or less)
// while every stroke of the two letters stays a blank column apart from the other's, across rows
// and diagonals: the face's kerning was made for letters with side bearings, and moves tight runs
// too far. The lowest int32_t when either has no ink.
int32_t ClosestKerning(const GlyphInk &left, const GlyphInk &right, int32_t spacing);

// 1/64 pixel to whole pixels, halves away from 0.
int32_t RoundPixels(int64_t sixtyFourths);

} // namespace fontgen
