/*
 * Works out which palette index a brush stamp leaves on a pixel. SetShape picks a mask, and
 * SetColor prepares one scaled colour and one blend over white for each coverage level. PixelColor
 * then looks up the level in the mask and needs a palette search only for partial coverage over a
 * pixel that is neither blank nor already the brush colour.
 */
#include "activities/rebus/easel/PaintBrush.h"

#include "text/ModulePalette.h"

#include <algorithm>

namespace {

// The masks, row by row from the top.
constexpr int16_t kMask1[4 * 4] = {0, 5, 5, 0, 5, 11, 11, 5, 5, 11, 11, 5, 0, 5, 5, 0};

// Mask values index the level tables, so they must stay within 0 to 11.
constexpr int16_t kMask2[6 * 6] = {0, 1, 2,  2,  1, 0, //
                                   1, 6, 8,  8,  6, 1, //
                                   2, 8, 11, 11, 8, 2, //
                                   2, 8, 11, 11, 8, 2, //
                                   1, 6, 8,  8,  6, 1, //
                                   0, 1, 2,  2,  1, 0};

constexpr int16_t kMask3[8 * 8] = {0, 0, 1, 1,  1,  1, 0, 0, //
                                   0, 2, 4, 5,  5,  4, 2, 0, //
                                   1, 4, 7, 9,  9,  7, 4, 1, //
                                   1, 5, 9, 11, 11, 9, 5, 1, //
                                   1, 5, 9, 11, 11, 9, 5, 1, //
                                   1, 4, 7, 9,  9,  7, 4, 1, //
                                   0, 2, 4, 5,  5,  4, 2, 0, //
                                   0, 0, 1, 1,  1,  1, 0, 0};

constexpr int16_t kMask4[12 * 12] = {0, 0, 0, 0, 0,  1,  1,  0,  0, 0, 0, 0, //
                                     0, 0, 1, 1, 2,  2,  2,  2,  1, 1, 0, 0, //
                                     0, 1, 2, 3, 5,  5,  5,  5,  3, 2, 1, 0, //
                                     0, 1, 3, 6, 7,  8,  8,  7,  6, 3, 1, 0, //
                                     0, 2, 5, 7, 9,  10, 10, 9,  7, 5, 2, 0, //
                                     1, 2, 5, 8, 10, 11, 11, 10, 8, 5, 2, 1, //
                                     1, 2, 5, 8, 10, 11, 11, 10, 8, 5, 2, 1, //
                                     0, 2, 5, 7, 9,  10, 10, 9,  7, 5, 2, 0, //
                                     0, 1, 3, 6, 7,  8,  8,  7,  6, 3, 1, 0, //
                                     0, 1, 2, 3, 5,  5,  5,  5,  3, 2, 1, 0, //
                                     0, 0, 1, 1, 2,  2,  2,  2,  1, 1, 0, 0, //
                                     0, 0, 0, 0, 0,  1,  1,  0,  0, 0, 0, 0};

struct Shape {
    int32_t side;
    int32_t hotspot;
    const int16_t *mask;
};

// The hotspot is half the side less one, as an even side has no middle cell: a 4-wide stamp at x =
// 10 covers 9 to 12.
constexpr Shape kShapes[4] = {{4, 1, kMask1}, {6, 2, kMask2}, {8, 3, kMask3}, {12, 5, kMask4}};

// A byte times a 16.16 fraction, integer part.
uint8_t Scale(uint8_t value, int32_t fraction) {
    // The fraction is dropped: 255 at level 1 is 255 * 7864 / 65536 = 30.59, which gives 30.
    return static_cast<uint8_t>((int32_t{value} * fraction) >> 16);
}

uint8_t SaturatedSum(uint8_t a, uint8_t b) {
    // Adding as int32_t and capping keeps the byte from wrapping: 200 + 100 gives 255, not 44.
    return static_cast<uint8_t>(std::min(255, int32_t{a} + b));
}

} // namespace

PaintBrush::PaintBrush(uint8_t colour, int32_t shape, XPixelMap *paletteMap)
    : paletteMap_(paletteMap) {
    SetColor(colour);
    // An invalid shape here leaves the mask null, and PixelColor then returns pixels unchanged.
    SetShape(shape);
}

void PaintBrush::SetShape(int32_t shape) {
    if (shape < 1 || shape > 4) {
        return;
    }
    const Shape &s = kShapes[shape - 1];
    shape_ = shape;
    size_ = XSize(s.side, s.side);
    hotspot_ = XPoint(s.hotspot, s.hotspot);
    mask_ = s.mask;
}

void PaintBrush::SetColor(uint8_t colour) {
    colour_ = colour;
    // The tables hold the palette as it is now, so they go stale if the module palette changes
    // later.
    const XRGBColor c = GetModulePaletteColor(colour);
    for (int32_t i = 0; i < kLevels; ++i) {
        const int32_t f = kFractions[static_cast<size_t>(i)];
        const XRGBColor level(Scale(c.GetRed(), f), Scale(c.GetGreen(), f), Scale(c.GetBlue(), f));
        levelColors_[static_cast<size_t>(i)] = level;
        // White's share of the blend. At level 1 it is 224, so a red of 255 becomes 30 + 224 =
        // 254.
        const uint8_t g = Scale(255, 65536 - f);
        whiteBlends_[static_cast<size_t>(i)] = FindNearestPaletteIndex(
            SaturatedSum(level.GetRed(), g), SaturatedSum(level.GetGreen(), g),
            SaturatedSum(level.GetBlue(), g), 0, 256);
    }
}

uint8_t PaintBrush::PixelColor(int32_t row, int32_t column, uint8_t existing) const {
    if (mask_ == nullptr || row < 0 || column < 0 || row >= size_.height || column >= size_.width) {
        return existing;
    }
    const int16_t m = mask_[size_.width * row + column];
    // Blending a colour with itself can lose a unit to truncation and land on another index, so
    // the pixel is kept.
    if (existing == colour_) {
        return colour_;
    }
    if (m == 0) {
        return existing;
    }
    if (m == kFullLevel) {
        return colour_;
    }
    if (existing == 0) {
        return whiteBlends_[static_cast<size_t>(m)];
    }
    const XRGBColor under = GetModulePaletteColor(existing);
    const XRGBColor &level = levelColors_[static_cast<size_t>(m)];
    // The two shares add up to 65536. At level 7, a brush red of 100 over a red of 200 gives 61 +
    // 76 = 137.
    const int32_t rest = 65536 - kFractions[static_cast<size_t>(m)];
    return FindNearestPaletteIndex(SaturatedSum(level.GetRed(), Scale(under.GetRed(), rest)),
                                   SaturatedSum(level.GetGreen(), Scale(under.GetGreen(), rest)),
                                   SaturatedSum(level.GetBlue(), Scale(under.GetBlue(), rest)), 0,
                                   256);
}
