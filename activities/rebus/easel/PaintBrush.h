#pragma once
// PaintBrush: the art easel's soft round brush. A mask of coverage levels (0 no paint to 11 full
// colour) says how much of the colour each cell of a stamp lays on the pixel beneath; partial
// coverage blends the colour with what is there and picks the nearest palette colour. A blank
// pixel (index 0) counts as white, so those blends are worked out once per colour.
//
// Coverage fractions are 16.16 fixed-point values; a byte times a fraction keeps the integer
// part of the product. Colours and nearest colours come from the open module's palette.

#include "framework/core/XPoint.h"
#include "framework/core/XRGBColor.h"
#include "framework/core/XSize.h"

#include <array>
#include <cstdint>

class XPixelMap;

class PaintBrush {
public:
    static constexpr int32_t kLevels = 12;
    static constexpr int32_t kFullLevel = 11;
    // Level i's fraction times 65536, truncated.
    static constexpr std::array<int32_t, kLevels> kFractions = {
        0, 7864, 11796, 15728, 19660, 22937, 26869, 40632, 44564, 52428, 59637, 65536};

    // The palette map is the easel's palette selector's picture, kept for the easel.
    PaintBrush(uint8_t colour, int32_t shape, XPixelMap *paletteMap);
    PaintBrush(const PaintBrush &) = delete;
    PaintBrush &operator=(const PaintBrush &) = delete;

    // Shapes 1 to 4, from small to large; any other value changes nothing.
    void SetShape(int32_t shape);
    // Stores the colour and works out its level colours and white blends.
    void SetColor(uint8_t colour);
    // The index a stamp leaves on a pixel of index `existing` under mask cell (row, column).
    uint8_t PixelColor(int32_t row, int32_t column, uint8_t existing) const;

    XSize GetSize() const { return size_; }
    XPoint GetHotspot() const { return hotspot_; }
    uint8_t GetColor() const { return colour_; }
    int32_t GetShape() const { return shape_; }
    uint8_t GetWhiteBlend(int32_t level) const { return whiteBlends_.at(level); }
    const XRGBColor &GetLevelColor(int32_t level) const { return levelColors_.at(level); }
    XPixelMap *GetPaletteMap() const { return paletteMap_; }

private:
    std::array<XRGBColor, kLevels> levelColors_{};
    std::array<uint8_t, kLevels> whiteBlends_{};
    XPixelMap *paletteMap_;
    uint8_t colour_ = 0;
    int32_t shape_ = 0;
    XSize size_;
    XPoint hotspot_;
    const int16_t *mask_ = nullptr;
};
