/*
 * Copies the sheet's pixels, then finds the glyph boxes from marker pixels and answers questions
 * about the copy. Column 0 holds the key: the colours in its top two rows and a nonzero pixel at
 * each baseline below. TakePixels must run before ExtractGlyphs, and that before CollectInkColors,
 * which leaves out the marker colours found there. Glyph offsets count from the start of the copy,
 * whose rows are sheetWidth_ apart.
 */
#include "text/CTextGlyphSheet.h"

#include "framework/media/XPixelMap.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Values outside the range stop at its ends instead of wrapping: 40000 becomes 32767.
int16_t ToInt16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

} // namespace

void CTextGlyphSheet::TakePixels(XPixelMap &sheet) {
    XLocker lock(sheet);
    sheetWidth_ = std::max(sheet.GetWidth(), 0);
    sheetHeight_ = std::max(sheet.GetHeight(), 0);
    pixels_.resize(static_cast<size_t>(sheetWidth_) * static_cast<size_t>(sheetHeight_));
    // Copying row by row drops any padding between the map's rows, so a pixel's index is y *
    // sheetWidth_ + x.
    for (int32_t y = 0; y < sheetHeight_; ++y) {
        std::memcpy(&pixels_[static_cast<size_t>(y) * static_cast<size_t>(sheetWidth_)],
                    sheet.GetPixelAddress(0, y), static_cast<size_t>(sheetWidth_));
    }
}

void CTextGlyphSheet::ExtractGlyphs(const std::vector<uint8_t> &index) {
    if (sheetWidth_ < 1 || sheetHeight_ < 1) {
        return;
    }
    inkColor_ = At(0, 0);
    raiseColor_ = sheetHeight_ > 1 ? At(0, 1) : 0;
    std::vector<int32_t> baselines;
    for (int32_t y = 2; y < sheetHeight_ && baselines.size() < kMaxBaselineRows; ++y) {
        if (At(0, y) != 0) {
            baselines.push_back(y);
        }
    }
    if (baselines.empty()) {
        return;
    }
    // The lowest baseline's pixel gives the marker colour for all the rows.
    markerColor_ = At(0, baselines.back());

    size_t next = 0; // the index character of the next glyph
    for (const int32_t base : baselines) {
        int32_t runStart = 1;
        for (int32_t x = 1; x < sheetWidth_ && next < index.size(); ++x) {
            if (At(x, base) != markerColor_) {
                continue;
            }
            // A marker ends the run before it: with runStart 5 and a marker at 8, the glyph is 3
            // wide and its last column is 7. Two markers side by side give width 0 and use up no
            // index character.
            const int32_t width = x - runStart;
            const int32_t column = x - 1;
            runStart = x + 1;
            if (width <= 0) {
                continue;
            }
            // The character is taken before its box is checked, so an unreadable box does not
            // shift the characters that follow. A character listed twice keeps the later result.
            const uint8_t c = index[next++];
            int32_t top = -1;
            int32_t raise = -1;
            // The box's upper and lower limits are looked for in the glyph's last column. Going
            // up, the raise pixel nearest the baseline counts, and only if it lies below the top
            // marker.
            for (int32_t y = base - 1; y >= 0; --y) {
                const uint8_t pixel = At(column, y);
                if (pixel == markerColor_) {
                    top = y;
                    break;
                }
                if (raise < 0 && raiseColor_ != 0 && pixel == raiseColor_) {
                    raise = y;
                }
            }
            int32_t bottom = -1;
            for (int32_t y = base + 1; y < sheetHeight_; ++y) {
                if (At(column, y) == markerColor_) {
                    bottom = y;
                    break;
                }
            }
            if (top < 0 || (raise < 0 && bottom < 0)) {
                hasGlyph_[c] = 0; // no box can be read: the character has no glyph
                width_[c] = height_[c] = charAscent_[c] = charDescent_[c] = 0;
                continue;
            }
            const int32_t ascent = base - top - 1;
            int32_t boxTop = top + 1;
            int32_t height = 0;
            int32_t descent = 0;
            // A raised glyph ends above its raise pixel: baseline 20, top marker 9 and raise 13
            // give ascent 10 but height 3. Otherwise the bottom marker counts: at 24 it gives
            // descent 3 and height 14, the baseline row included.
            if (raise >= 0) {
                height = raise - top - 1;
            } else {
                descent = bottom - base - 1;
                height = ascent + 1 + descent;
            }
            hasGlyph_[c] = 1;
            width_[c] = ToInt16(width);
            height_[c] = ToInt16(height);
            charAscent_[c] = ToInt16(ascent);
            charDescent_[c] = ToInt16(descent);
            glyphOffset_[c] = boxTop * sheetWidth_ + (column - width + 1);
        }
    }

    int32_t lowest = 0;
    for (int c = 0; c < 256; ++c) {
        if (hasGlyph_[static_cast<size_t>(c)] == 0) {
            continue;
        }
        ascent_ = std::max(ascent_, charAscent_[static_cast<size_t>(c)]);
        maxDescent_ = std::max(maxDescent_, charDescent_[static_cast<size_t>(c)]);
        // Raised glyphs that end above the baseline add nothing here. For the others the
        // difference is descent + 1, so ascent 10 and descent 3 give a line height of 15.
        if (charAscent_[static_cast<size_t>(c)] < height_[static_cast<size_t>(c)]) {
            lowest = std::max<int32_t>(lowest, height_[static_cast<size_t>(c)] -
                                                   charAscent_[static_cast<size_t>(c)]);
        }
    }
    maxAscent_ = ascent_;
    lineHeight_ = ToInt16(ascent_ + lowest + 1);
}

void CTextGlyphSheet::CollectInkColors() {
    std::array<bool, 256> seen{};
    for (const uint8_t pixel : pixels_) {
        seen[pixel] = true;
    }
    // Colour 0 is left out, and each remaining colour starts out mapped to itself.
    for (int color = 1; color < 256; ++color) {
        if (seen[static_cast<size_t>(color)] && color != raiseColor_ && color != markerColor_) {
            inkColors_.Set(static_cast<uint8_t>(color), static_cast<uint8_t>(color));
        }
    }
}

int32_t CTextGlyphSheet::GetRunWidth(uint8_t c, int32_t limit) const {
    if (sheetWidth_ <= 0) {
        return 0;
    }
    const int32_t offset = glyphOffset_[c];
    const int32_t column = offset % sheetWidth_;
    // The box's top row plus the ascent is the baseline row, where markers separate the glyphs.
    // The run is counted on the sheet, not taken from width_, and stops at the limit, a marker or
    // the sheet's right edge.
    const size_t row = static_cast<size_t>(offset / sheetWidth_ + charAscent_[c]) *
                       static_cast<size_t>(sheetWidth_);
    int32_t run = 0;
    while (run < limit && column + run < sheetWidth_ &&
           row + static_cast<size_t>(column + run) < pixels_.size() &&
           pixels_[row + static_cast<size_t>(column + run)] != markerColor_) {
        ++run;
    }
    return run;
}

// Row and column count from the box's top left and must lie inside the box, as nothing is checked
// here. The pointer goes into pixels_, so it must not be kept across another TakePixels.
const uint8_t *CTextGlyphSheet::GetGlyphRow(uint8_t c, int32_t row, int32_t column) const {
    return &pixels_[static_cast<size_t>(glyphOffset_[c]) +
                    static_cast<size_t>(row) * static_cast<size_t>(sheetWidth_) +
                    static_cast<size_t>(column)];
}
