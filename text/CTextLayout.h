#pragma once
// CTextLayout: breaks a box's text into lines and places the lines across the box.
//
// Lines break only at spaces and tabs, a carriage return ends a line, widths and kerning come
// from the box's font, heights from the style runs' fonts, tabs follow the box's tab stops and
// lines flow around the objects floating in the box. Breaking always ends: a band with no room
// that no floating object frees further down takes one character a line, and a line whose
// baseline would pass 32,767 pixels is not laid out. A layout lives for one pass over the box.

#include "text/CTextLineDesc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CTextBox;
class CTextFont;
class CTextTabField;

class CTextLayout {
public:
    explicit CTextLayout(const CTextBox &box);

    // Breaks the box's text into the lines (emptied first); the box must have a font.
    void BreakLines(CTextLineDescList &lines);
    // Places each line across the text rectangle by its alignment; a justified line gets the
    // stretch of its spaces.
    void PositionLines(CTextLineDescList &lines) const;
    // The free span of a band, from the text rectangle's left; 0 when it has none of at least
    // CTextBox::kMinSpan pixels.
    int32_t FindLineSpan(int32_t baseline, int32_t ascent, int32_t descent, int32_t objectDescent,
                         int32_t &left, int32_t &right);
    // Moves the pen to the next tab stop right of x (or opens a field there).
    void NextTabStop(int32_t &x, int32_t &stopIndex, CTextTabField &field) const;
    // The spaces among a line's visible characters.
    int32_t CountSpaces(const CTextLineDesc &line) const;
    // How far a justified line's stretched spaces move the point that many characters into
    // the line; 0 on a line that is not justified.
    int32_t JustifiedShift(const CTextLineDesc &line, int32_t before) const;

    // The measure of a laid-out line that the caret, the hit test, the selection highlight and
    // the spoken-word rectangles share, so that each sees the spaces as wide as they are drawn.
    // The width of the line's first `before` characters, with the box's character spacing and a
    // justified line's stretched spaces.
    int32_t OffsetOf(const CTextLineDesc &line, int32_t before) const;
    // The width of `count` characters from the line's `before`th, as drawn.
    int32_t WidthOf(const CTextLineDesc &line, int32_t before, int32_t count) const;
    // The index within the line's characters at x from the line's left; a point past half a
    // character counts after it.
    int32_t IndexAt(const CTextLineDesc &line, int32_t x) const;

private:
    // The steps of BreakLines. A pass holds what carries from line to line, a line break the
    // line being filled: StartLine finds its band, ScanLine moves the pen over its characters
    // (plain stretches at once, the rest one by one) until it ends, StoreLine keeps it.
    struct BreakPass;
    struct LineBreak;
    void BeginPass(BreakPass &pass);
    void StartLine(BreakPass &pass, LineBreak &line);
    void ScanLine(BreakPass &pass, LineBreak &line);
    // Measures the plain characters from i up to the end of their style span while they fit,
    // and moves i past them.
    void MeasurePlainStretch(const BreakPass &pass, LineBreak &line, int32_t &i);
    // Moves the pen over the character at i (of `style`); whether the box's character spacing
    // follows it.
    bool PlaceChar(const BreakPass &pass, LineBreak &line, uint8_t c, int32_t i,
                   const CTextFont &style);
    void PlaceObject(const BreakPass &pass, LineBreak &line, int32_t i);
    // Ends a line whose character at i does not fit: at the last break, before the character,
    // with the character alone, or empty where floating objects leave no room.
    void EndOverflowingLine(BreakPass &pass, LineBreak &line, uint8_t c, int32_t i);
    void StoreLine(BreakPass &pass, LineBreak &line);

    // Characters of one style font, from the end of the span before up to `end`.
    struct StyleSpan {
        int32_t end;
        CTextFont *font;
    };
    // Looks the style fonts up once per pass, as spans, so that breaking asks a short table and
    // measures a span's plain characters together.
    void MapStyleFonts(int32_t length);
    // The span holding the index, which must be within the text.
    const StyleSpan &StyleSpanAt(int32_t index) const;
    CTextFont *StyleFontAt(int32_t index) const;

    const CTextBox &box_;
    // The style fonts of the text in order, while breaking a styled box.
    std::vector<StyleSpan> styleSpans_;
    // The span StyleSpanAt found last.
    mutable size_t spanCursor_ = 0;
    // After a plain stretch [from, to) of the line from `start`: the last blank (a break) with
    // the visible characters before it, and the last visible character, as the full way keeps
    // them; each unchanged when the stretch has none.
    void NoteStretchEnds(const char *chars, int32_t from, int32_t to, int32_t start,
                         int32_t &breakIndex, int32_t &breakCount, int32_t &breakWidth,
                         int32_t &visibleCount, int32_t &visibleWidth) const;

    // One byte per pixel column, for the band test around floating objects.
    std::vector<uint8_t> columnMap_;
    // The pen position after each character of a plain stretch, by index in the text.
    int32_t *penAfter_ = nullptr;
};
