#pragma once
// CTextToSpeechBox: a fixed text box whose text is words to be spoken. A press finds the word
// under it (a run of characters between delimiter characters), keeps its characters and the
// rectangle it occupies on its line, and the box can draw a highlight over that range.
//
// A click on the delimiter just after a word belongs to that word; a click between two
// delimiters finds none. A word's rectangle is cut to the line the word starts on.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XString.h"
#include "text/CTextBox.h"
#include "text/CTextScanner.h"

#include <cstdint>

// Where a range of the box's text stands: its rectangle and centre (box coordinates), the pen
// point where its first character is drawn (x, and the baseline of its line), and the range.
struct CTextSpeechState {
    int32_t valid = 0;
    XRect rect;
    XPoint centre;
    XPoint pen;
    int32_t start = 0;
    int32_t count = 0;

    void Clear() { *this = CTextSpeechState(); }
};

class CTextToSpeechBox : public CTextBox {
public:
    static constexpr int32_t kBackwards = 1;
    static constexpr int32_t kForwards = 2;

    // The delimiters are the given characters, with each two-character escape "\r" read as a
    // carriage return and "\n" as a line feed.
    CTextToSpeechBox(const XRect &bounds, const char *delimiters, int32_t editable,
                     const CTextBuffer &text, int32_t fontId, uint8_t alignment,
                     const XRect &textRect);
    ~CTextToSpeechBox() override;

    // Forgets the last word, lets the box place its caret, then takes the word at the caret.
    // False when the box itself refused the press.
    bool HandleMouseDown(const XEvent &event) override;

    // Fills the record for the range, cut to the line it starts on; 0 (record invalid) for a
    // range outside the text or on no line, or without a font.
    virtual int32_t RangeRects(CTextSpeechState &record, int32_t start, int32_t count);
    // Repaints the background over the record's rectangle (nothing for an invalid record).
    virtual void ClearHilite(const CTextSpeechState &record);
    // Draws the text in the font centred on the record's range, on its baseline, moved by the
    // offset; `out` becomes the drawn area joined with the record's rectangle. Mode 1 is the
    // only mode.
    virtual void HiliteRange(const CTextSpeechState &record, const CTextBuffer &text,
                             int32_t fontId, XRect &out, const XPoint &offset, int32_t mode);
    virtual const CTextBuffer &GetSpokenText() const { return word_; }
    // Damages the rectangle (box coordinates) on the layer; erased first over background 0.
    virtual void InvalidateHilite(const XRect &rect);
    // 1 when both edges of the word at the index are found: its start and its length.
    virtual int32_t WordBounds(int32_t index, int32_t &start, int32_t &count);
    // The edge of the word at the index, going backwards (1) or forwards (2); 0 when there is
    // none (out is -1 for an index between two delimiters).
    virtual int32_t FindWordEdge(int32_t index, int32_t &out, int32_t direction);
    virtual void SetWordDelimiters(const XString &delimiters);
    virtual void SetWordDelimiters(const char *delimiters, int32_t count);
    virtual bool IsDelimiter(char c) const;

    const CTextSpeechState &GetRange() const { return range_; }
    const XString &GetWordDelimiters() const { return delimiters_; }

protected:
    // The next word from the position: its start and length; false when none is left.
    bool FindNextWord(int32_t position, int32_t &start, int32_t &length) const;

    CTextBuffer word_;
    CTextSpeechState range_;
    XString delimiters_;
    CTextScanner wordScanner_;
};
