#pragma once
// CTextFont: one bitmap font of the text engine, read from two resources of the same id: a text
// that describes the font and an 8-bit glyph sheet that holds the glyphs and, in marker pixels,
// their boxes.
//
// The description has up to four sections, each a header line and a closing "End" line:
// "Index Values:" (the sheet's characters in the order their glyphs stand), "Point Size:",
// "Font Name:" and "Kerning Pairs:". A description with none of them is the index itself.
//
// The glyph sheet is read by CTextGlyphSheet and the kerning pairs by CTextKerning. Both
// resources are outside data: no glyph box reaches outside the sheet.
//
// Drawing goes to an 8-bit pixel map at the pen (x is the left edge, y the baseline). An active
// colour map substitutes ink colours and may underline; its countdown makes it expire after so
// many characters, when the saved map comes back.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "text/CLink.h"
#include "text/CTextCharMap.h"
#include "text/CTextGlyphSheet.h"
#include "text/CTextKerning.h"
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
    static constexpr int32_t kMaxBaselineRows = CTextGlyphSheet::kMaxBaselineRows;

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
    int16_t GetAscent() const { return glyphs_.GetAscent(); }
    int16_t GetMaxAscent() const { return glyphs_.GetMaxAscent(); }
    int16_t GetMaxDescent() const { return glyphs_.GetMaxDescent(); }
    int16_t GetLineHeight() const { return glyphs_.GetLineHeight(); }
    int16_t GetUnderlineOffset() const { return underlineOffset_; }
    uint8_t GetInkColor() const { return glyphs_.GetInkColor(); }
    // The glyphs with their boxes, metrics and marker colours.
    const CTextGlyphSheet &GetGlyphs() const { return glyphs_; }

    bool HasGlyph(uint8_t c) const { return glyphs_.HasGlyph(c); }
    int16_t GetCharWidth(uint8_t c) const { return glyphs_.GetCharWidth(c); }
    int16_t GetCharHeight(uint8_t c) const { return glyphs_.GetCharHeight(c); }
    int16_t GetCharAscent(uint8_t c) const { return glyphs_.GetCharAscent(c); }
    int16_t GetCharDescent(uint8_t c) const { return glyphs_.GetCharDescent(c); }
    int32_t GetGlyphOffset(uint8_t c) const { return glyphs_.GetGlyphOffset(c); }
    void SetCharWidth(uint8_t c, int16_t width) {
        glyphs_.SetCharWidth(c, width);
        MakeBreakTables();
    }

    CTextCharMap &GetColorMap() { return activeMap_; }
    CTextCharMap &GetSavedColorMap() { return savedMap_; }
    void GetInkColors(CTextCharMap &out) const { out = glyphs_.GetInkColors(); }

    // The pair's amount: 0 when the right-hand character has no pairs or the pair is absent.
    int16_t GetKerning(uint8_t left, uint8_t right) const { return kerning_.Get(left, right); }
    bool HasKerning(uint8_t right) const { return kerning_.Has(right); }
    bool HasKerningPairs() const { return kerning_.HasPairs(); }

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
    // the colour; empty when there is no current list. Defined with the font list
    // (CTextFontList.cpp), which they search.
    static void CopyCharMap(int32_t fontId, CTextCharMap &out, uint8_t color);
    static void CopyInkColors(int32_t fontId, CTextCharMap &out);

private:
    void ReadDescription(CTextBuffer &description);
    void MakeBreakTables();
    void CountDown();
    void DrawUnderline(int32_t x, int32_t width, const XRect *clip, uint8_t color);
    // Draws the range with the blanks' advances given (justified lines) or drawn as glyphs.
    void DrawRangeSpread(const CTextBuffer &text, int32_t start, int32_t count, const XRect *clip,
                         const CTextTabList *tabs, int32_t blanks, int32_t blankStep,
                         int32_t lastBlankStep);

    int32_t id_;
    int16_t glyphCount_ = 0;
    int16_t spacing_;
    int16_t leading_ = 0;
    CTextGlyphSheet glyphs_;
    int16_t penY_ = 0;
    int16_t penX_ = 0;
    int16_t pointSize_ = 0;
    int32_t destWidth_ = 0;
    int32_t destHeight_ = 0;
    CTextCharMap activeMap_;
    CTextCharMap savedMap_;
    int16_t underlineOffset_ = 2;
    XPixelMap *destination_ = nullptr;
    XPoint origin_;
    CTextKerning kerning_;
    BreakTables breakTables_;
};
