#pragma once
// CTextFont: one bitmap font of the text engine, read from two resources of the same id: a text
// that describes the font and an 8-bit glyph sheet that holds the glyphs and, in marker pixels,
// their boxes.
//
// The description has up to four sections, each a header line and a closing "End" line:
// "Index Values:" (the sheet's characters in the order their glyphs stand), "Point Size:",
// "Font Name:" and "Kerning Pairs:". A description with none of them is the index itself.
//
// The glyph sheet: pixel (0, 0) is the ink colour, pixel (0, 1) the raise-marker colour. From
// row 2 down, every row whose first pixel is set is a baseline row (ten at most); the first pixel
// of the last one is the marker colour. Along a baseline row, marker pixels close glyph runs.
// In the last column of each run, the first marker pixel above the baseline bounds the glyph's
// ascent and the first one below it its descent; a raise-marker pixel met on the way up makes a
// raised glyph (a superscript), whose box is only the rows between the two markers.
//
// Both resources are outside data: every scan stops at the sheet's edges, a glyph whose markers
// are missing is left out, and no glyph box reaches outside the sheet.
//
// Drawing goes to an 8-bit pixel map at the pen (x is the left edge, y the baseline). An active
// colour map substitutes ink colours and may underline; its countdown makes it expire after so
// many characters, when the saved map comes back.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "text/CLink.h"
#include "text/CTextCharMap.h"
#include "text/CTextTabStop.h"

#include <array>
#include <cstdint>
#include <vector>

class CTextBuffer;
class XPixelMap;

// What a measured range needs: the extent above and below the baseline, the width and the
// height (ascent + descent + 1).
struct CTextMetrics {
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t width = 0;
    int16_t height = 0;
};

class CTextFont : public CLink {
public:
    static constexpr uint8_t kEmbedChar = 255;
    static constexpr int32_t kDefaultPointSize = 12;
    static constexpr int32_t kMaxBaselineRows = 10;

    // Reads the font with the id. A missing glyph sheet shows the resource message and throws
    // CResourceException; a missing description gives the missing-text message as the index.
    CTextFont(int32_t id, int16_t spacing, XPixelMap *destination);
    ~CTextFont() override;

    int32_t GetId() const { return id_; }
    void SetDestination(XPixelMap *destination, const XPoint &origin);
    XPixelMap *GetDestination() const { return destination_; }
    void SetPointSize(int16_t size);
    int16_t GetPointSize() const { return pointSize_; }
    int16_t GetLeading() const { return leading_; }

    void SetPen(int32_t x, int32_t y);
    void MovePen(int32_t dx, int32_t dy);
    int16_t GetPenX() const { return penX_; }
    int16_t GetPenY() const { return penY_; }
    int16_t GetSpacing() const { return spacing_; }
    void SetSpacing(int16_t spacing) { spacing_ = spacing; }
    // The name later parts of the game use for the spacing.
    int16_t GetNumber() const { return spacing_; }
    void SetNumber(int16_t spacing) { spacing_ = spacing; }

    int16_t GetGlyphCount() const { return glyphCount_; }
    int16_t GetAscent() const { return ascent_; }
    int16_t GetMaxAscent() const { return maxAscent_; }
    int16_t GetMaxDescent() const { return maxDescent_; }
    int16_t GetLineHeight() const { return lineHeight_; }
    int16_t GetUnderlineOffset() const { return underlineOffset_; }
    uint8_t GetInkColor() const { return inkColor_; }
    uint8_t GetRaiseColor() const { return raiseColor_; }
    uint8_t GetMarkerColor() const { return markerColor_; }

    bool HasGlyph(uint8_t c) const { return hasGlyph_[c] != 0; }
    int16_t GetCharWidth(uint8_t c) const { return width_[c]; }
    int16_t GetCharHeight(uint8_t c) const { return height_[c]; }
    int16_t GetCharAscent(uint8_t c) const { return charAscent_[c]; }
    int16_t GetCharDescent(uint8_t c) const { return charDescent_[c]; }
    int32_t GetGlyphOffset(uint8_t c) const { return glyphOffset_[c]; }
    void SetCharWidth(uint8_t c, int16_t width) {
        width_[c] = width;
        MakeBreakTables();
    }

    CTextCharMap &GetColorMap() { return activeMap_; }
    CTextCharMap &GetSavedColorMap() { return savedMap_; }
    void GetInkColors(CTextCharMap &out) const { out = inkColors_; }

    // The pair's amount: 0 when the right-hand character has no pairs or the pair is absent.
    int16_t GetKerning(uint8_t left, uint8_t right) const {
        const uint16_t row = kerningTable_[right];
        return row != kNoKerning ? kerningRows_[row][left] : 0;
    }
    bool HasKerning(uint8_t right) const { return kerningTable_[right] != kNoKerning; }
    bool HasKerningPairs() const { return !kerningRows_.empty(); }

    // The line breaker's measure, by character: the advance, and the amounts of the pairs ending
    // in the character (all 0 for none). A return, a tab, an object and a character without a
    // glyph each take more room than any line has, so that the breaker's one test for the room
    // left also sends them its full way. Kept with the font, as a box lays out on every key.
    struct BreakTables {
        static constexpr int32_t kStopsStretch = 1 << 28;
        std::array<int32_t, 256> advances{};
        std::array<const int16_t *, 256> kerningRows{};
    };
    const BreakTables &GetBreakTables() const { return breakTables_; }

    // What drawing the character at the position moves the pen by; a tab takes the next stop of
    // the list (the index grows).
    int32_t CharAdvance(const CTextBuffer &text, int32_t position, uint8_t previous,
                        int32_t &tabIndex, const CTextTabList *tabs) const;
    void Measure(const CTextBuffer &text, int32_t start, int32_t count, CTextMetrics &metrics,
                 const CTextTabList *tabs) const;
    void Measure(const CTextBuffer &text, CTextMetrics &metrics, const CTextTabList *tabs) const;
    int32_t MeasureWidth(const CTextBuffer &text, int32_t start, int32_t count,
                         const CTextTabList *tabs) const;
    int32_t MeasureText(const CTextBuffer &text, const CTextTabList *tabs) const;
    // The position inside the range (0 to count) nearest to x, x counted from the range's start.
    int32_t CharIndexAtX(const CTextBuffer &text, int32_t start, int32_t count, int32_t x,
                         const CTextTabList *tabs) const;

    void DrawChar(uint8_t c, const XRect *clip);
    void DrawEmbed(const CTextBuffer &text, int32_t position, const XRect *clip);
    void DrawText(const CTextBuffer &text, const XRect *clip);
    void DrawRange(const CTextBuffer &text, int32_t start, int32_t count, const XRect *clip,
                   const CTextTabList *tabs);
    void DrawJustified(const CTextBuffer &text, int32_t start, int32_t count, int32_t targetWidth,
                       const XRect *clip, const CTextTabList *tabs);
    void DrawTab(const CTextTabList &tabs, int32_t &tabIndex, const XRect *clip);

    // The ink colours of the font with the id (from the current font list), every value set to
    // the colour; empty when there is no current list.
    static void CopyCharMap(int32_t fontId, CTextCharMap &out, uint8_t color);
    static void CopyInkColors(int32_t fontId, CTextCharMap &out);

private:
    // kerningTable_'s mark for a right-hand character without pairs.
    static constexpr uint16_t kNoKerning = 0xFFFF;
    // The row of a character without pairs.
    static constexpr std::array<int16_t, 256> kNoPairs{};

    void ReadDescription(CTextBuffer &description);
    void ReadKerning(const char *text, int32_t length);
    void ExtractGlyphs(const std::vector<uint8_t> &index);
    void CollectInkColors();
    void MakeBreakTables();
    // The amounts of every pair ending in the character, by left-hand character (all 0 when it
    // has none).
    const int16_t *GetKerningRow(uint8_t right) const {
        const uint16_t row = kerningTable_[right];
        return row != kNoKerning ? kerningRows_[row].data() : kNoPairs.data();
    }
    void CountDown();
    void DrawUnderline(int32_t x, int32_t width, const XRect *clip, uint8_t color);
    // Draws the range with the blanks' advances given (justified lines) or drawn as glyphs.
    void DrawRangeSpread(const CTextBuffer &text, int32_t start, int32_t count, const XRect *clip,
                         const CTextTabList *tabs, int32_t blanks, int32_t blankStep,
                         int32_t lastBlankStep);
    uint8_t SheetAt(int32_t x, int32_t y) const {
        return sheet_[static_cast<size_t>(y) * static_cast<size_t>(sheetWidth_) +
                      static_cast<size_t>(x)];
    }

    int32_t id_;
    int16_t glyphCount_ = 0;
    int16_t spacing_;
    int16_t leading_ = 0;
    int16_t maxDescent_ = 0;
    int16_t ascent_ = 0;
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
    int16_t penY_ = 0;
    int16_t penX_ = 0;
    int16_t lineHeight_ = 0;
    int16_t pointSize_ = 0;
    int16_t maxAscent_ = 0;
    int32_t destWidth_ = 0;
    int32_t destHeight_ = 0;
    CTextCharMap inkColors_;
    CTextCharMap activeMap_;
    CTextCharMap savedMap_;
    // The glyph sheet's pixels, rows top first, sheetWidth_ bytes each.
    std::vector<uint8_t> sheet_;
    int16_t underlineOffset_ = 2;
    XPixelMap *destination_ = nullptr;
    XPoint origin_;
    // Each right-hand character with pairs has a row of amounts by left-hand character in
    // kerningRows_, found through kerningTable_, so a pair costs one look-up.
    std::array<uint16_t, 256> kerningTable_ = MakeNoKerning();
    std::vector<std::array<int16_t, 256>> kerningRows_;
    BreakTables breakTables_;
    static constexpr std::array<uint16_t, 256> MakeNoKerning() {
        std::array<uint16_t, 256> table{};
        table.fill(kNoKerning);
        return table;
    }
};
