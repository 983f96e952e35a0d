#pragma once
// CTextGlyphSheet: a bitmap font's glyphs. It holds the 8-bit glyph sheet's pixels and reads
// from its marker pixels each character's box and metrics, the font's extents and its ink
// colours.
//
// Pixel (0, 0) is the ink colour, pixel (0, 1) the raise-marker colour. From row 2 down, every
// row whose first pixel is set is a baseline row (ten at most); the first pixel of the last one
// is the marker colour. Along a baseline row, marker pixels close glyph runs. In the last column
// of each run, the first marker pixel above the baseline bounds the glyph's ascent and the first
// one below it its descent; a raise-marker pixel met on the way up makes a raised glyph (a
// superscript), whose box is only the rows between the two markers. Every scan stops at the
// sheet's edges and a glyph whose markers are missing is left out.

#include "text/CTextCharMap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class XPixelMap;

class CTextGlyphSheet {
public:
    static constexpr int32_t kMaxBaselineRows = 10;

    // Copies the picture's pixels.
    void TakePixels(XPixelMap &sheet);
    // Reads the boxes of the index's characters, in the order their glyphs stand, and the
    // font's extents from them.
    void ExtractGlyphs(const std::vector<uint8_t> &index);
    // Every colour of the sheet but 0 and the two marker colours, each mapped to itself.
    void CollectInkColors();

    bool HasGlyph(uint8_t c) const { return hasGlyph_[c] != 0; }
    int16_t GetCharWidth(uint8_t c) const { return width_[c]; }
    void SetCharWidth(uint8_t c, int16_t width) { width_[c] = width; }
    int16_t GetCharHeight(uint8_t c) const { return height_[c]; }
    int16_t GetCharAscent(uint8_t c) const { return charAscent_[c]; }
    int16_t GetCharDescent(uint8_t c) const { return charDescent_[c]; }
    // The byte offset of the glyph box's top-left pixel in the sheet.
    int32_t GetGlyphOffset(uint8_t c) const { return glyphOffset_[c]; }
    // How many columns of the sheet belong to the character's glyph: its run in the baseline row
    // ends at the separator marker, so a width set wider than the run never reaches the next
    // glyph; at most limit.
    int32_t GetRunWidth(uint8_t c, int32_t limit) const;
    // The sheet's pixels from the glyph box's column at the row of the box (0 its top).
    const uint8_t *GetGlyphRow(uint8_t c, int32_t row, int32_t column) const;

    int16_t GetAscent() const { return ascent_; }
    int16_t GetMaxAscent() const { return maxAscent_; }
    int16_t GetMaxDescent() const { return maxDescent_; }
    int16_t GetLineHeight() const { return lineHeight_; }
    uint8_t GetInkColor() const { return inkColor_; }
    uint8_t GetRaiseColor() const { return raiseColor_; }
    uint8_t GetMarkerColor() const { return markerColor_; }
    const CTextCharMap &GetInkColors() const { return inkColors_; }

private:
    uint8_t At(int32_t x, int32_t y) const {
        return pixels_[static_cast<size_t>(y) * static_cast<size_t>(sheetWidth_) +
                       static_cast<size_t>(x)];
    }

    // The pixels, rows top first, sheetWidth_ bytes each.
    std::vector<uint8_t> pixels_;
    int32_t sheetWidth_ = 0;
    int32_t sheetHeight_ = 0;
    uint8_t inkColor_ = 0;
    uint8_t raiseColor_ = 0;
    uint8_t markerColor_ = 0;
    std::array<int32_t, 256> hasGlyph_{};
    std::array<int16_t, 256> height_{};
    std::array<int16_t, 256> width_{};
    std::array<int16_t, 256> charAscent_{};
    std::array<int16_t, 256> charDescent_{};
    std::array<int32_t, 256> glyphOffset_{};
    int16_t ascent_ = 0;
    int16_t maxAscent_ = 0;
    int16_t maxDescent_ = 0;
    int16_t lineHeight_ = 0;
    CTextCharMap inkColors_;
};
