#pragma once
// CTextBox: the text engine's box, a text sprite drawn from a CTextBuffer with bitmap fonts.
//
// Layout modes: 1 label (the text as one run; the box takes its size), 2 wrapping (lines wrap at
// the box's width; the box grows or shrinks in height), 3 fixed (the box keeps its rectangle and
// its lines wrap inside the text rectangle).
//
// Layout (LayoutLines, PositionLines, SizeToLines) breaks the text into CTextLineDesc records:
// lines break only at spaces and tabs, a carriage return ends a line, widths and kerning come
// from the box's font, heights from the style runs' fonts, tabs follow the box's tab stops and
// lines flow around the objects floating in the box. Layout always ends: a band with no room
// that no floating object frees further down takes one character a line, and a line whose
// baseline would pass 32,767 pixels is not laid out.

#include "framework/core/XRect.h"
#include "text/CTextBuffer.h"
#include "text/CTextFormats.h"
#include "text/CTextLineDesc.h"
#include "text/CTextSpriteAnimation.h"

#include <cstdint>
#include <memory>
#include <vector>

class BoxPixMapCreator;
class CTextCharMap;
class CTextFont;
class CTextTabField;
class EmbedList;

class CTextBox : public CTextSpriteAnimation {
public:
    static constexpr int8_t kModeLabel = 1;
    static constexpr int8_t kModeWrap = 2;
    static constexpr int8_t kModeFixed = 3;

    static constexpr uint8_t kAlignLeft = 1;
    static constexpr uint8_t kAlignRight = 2;
    static constexpr uint8_t kAlignCentre = 4;
    static constexpr uint8_t kAlignJustify = 8;
    static constexpr uint8_t kAlignTop = 16;
    static constexpr uint8_t kAlignBottom = 32;
    static constexpr uint8_t kAlignMiddle = 64;
    static constexpr uint8_t kAlignSpread = 128;
    static constexpr uint8_t kHorizontalBits = 15;
    static constexpr uint8_t kVerticalBits = 240;

    static constexpr int16_t kFontLeading = 999;
    static constexpr int32_t kMinSpan = 7;
    static constexpr int32_t kMaxCoordinate = 32767;

    // A label: mode 1, sized to its text.
    CTextBox(const XPoint &position, int32_t fontId);
    CTextBox(const XPoint &position, const CTextBuffer &text, int32_t fontId);
    // Mode 2: wraps at the width; the text rectangle comes from the insets.
    CTextBox(const XPoint &position, int16_t wrapWidth, const CTextBuffer &text, int32_t fontId,
             uint8_t alignment, const XRect &insets);
    // Mode 3: keeps the bounds; selectable.
    CTextBox(const XRect &bounds, int32_t editable, const CTextBuffer &text, int32_t fontId,
             uint8_t alignment, const XRect &textRect);
    ~CTextBox() override;

    // ---- Layout ----
    // Height -1 asks for the height of the lines; the width is the wrapping width.
    void LayoutLines(int16_t height, int16_t width);
    void PositionLines();
    void SizeToLines(int16_t height, int16_t width);
    // The free span of a band, from the text rectangle's left; 0 when it has none of at least
    // kMinSpan pixels.
    int32_t FindLineSpan(int32_t baseline, int32_t ascent, int32_t descent, int32_t objectDescent,
                         int32_t &left, int32_t &right);
    CTextFont *GetStyleFont(int32_t index) const;
    void NextTabStop(int32_t &x, int32_t &stopIndex, CTextTabField &field);
    CTextStyleRunArray &GetStyleRuns();
    CTextParagraphArray &GetParagraphs();
    CTextTabStopArray &GetTabStops();
    const CTextStyleRunArray *FindStyleRuns() const { return styleRuns_.get(); }
    const CTextTabStopArray *FindTabStops() const { return tabStops_.get(); }

    // Lays the text out again by mode.
    virtual int Reflow(const XRect *ignored, bool update);

    // ---- Accessors ----
    CTextBuffer &GetText() { return text_; }
    const CTextBuffer &GetText() const { return text_; }
    void SetText(const CTextBuffer &text);
    CTextFont *GetFont() const { return font_; }
    int32_t GetFontId() const;
    const CTextLineDescList &GetLines() const { return lines_; }
    int32_t GetLineCount() const { return lines_.GetCount(); }
    const XRect &GetTextRect() const { return textRect_; }
    void SetTextRect(const XRect &rect) { textRect_ = rect; }
    const XRect &GetInsets() const { return insets_; }
    const XRect &GetBoxBounds() const { return bounds_; }
    int8_t GetMode() const { return mode_; }
    uint8_t GetAlignment() const { return alignment_; }
    int16_t GetLineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(int16_t spacing) { lineSpacing_ = spacing; }
    int16_t GetCharSpacing() const { return charSpacing_; }
    void SetCharSpacing(int16_t spacing) { charSpacing_ = spacing; }
    int16_t GetTextOffset() const { return firstBaselineOffset_; }
    void SetTextOffset(int16_t offset) { firstBaselineOffset_ = offset; }
    int16_t GetDefaultTabWidth() const { return defaultTabWidth_; }
    void SetDefaultTabWidth(int16_t width) { defaultTabWidth_ = width; }
    // The objects floating in the box; made on first use.
    EmbedList &GetFloatingObjects();
    bool HasFloatingObjects() const;

    // Normalises the flags: no horizontal bit adds left, no vertical bit adds top.
    static uint8_t NormaliseAlignment(uint8_t alignment);

protected:
    CTextBox(const XPoint &position, BoxPixMapCreator *creator);
    // The defaults every constructor sets, then joins the pixel-map creator and the text.
    void InitBox(int32_t fontId);
    void EnsureMinimumSize();
    void ClampTextRect();
    void SetTextRectFromInsets(int32_t width);
    void SetExtent(int32_t width, int32_t height);
    // The caret index after a layout (the selection's, once there is one).
    virtual void RestoreCaret() {}

    BoxPixMapCreator *creator_;
    std::unique_ptr<CTextStyleRunArray> styleRuns_;
    std::unique_ptr<CTextParagraphArray> paragraphs_;
    std::unique_ptr<CTextTabStopArray> tabStops_;
    CTextLineDescList lines_;
    std::unique_ptr<EmbedList> floating_;
    CTextBuffer text_;
    XRect textRect_;
    XRect insets_;
    int8_t mode_ = kModeLabel;
    std::unique_ptr<CTextCharMap> charMap_;
    CTextFont *font_ = nullptr;
    int32_t editable_ = 0;
    int32_t selectable_ = 0;
    int16_t lineSpacing_ = kFontLeading;
    int16_t charSpacing_ = 1;
    int16_t firstBaselineOffset_ = 0;
    uint8_t alignment_ = kAlignLeft | kAlignTop;
    int16_t firstVisibleLine_ = 0;
    uint8_t backColor_ = 0;
    uint8_t frameColor_ = 0;
    int16_t frameWidth_ = 0;
    int16_t defaultTabWidth_ = 20;
    int32_t backgroundSpriteId_ = -1;
    XPoint backgroundOffset_;
    // One byte per pixel column, for the band test around floating objects.
    std::vector<uint8_t> columnMap_;
};

// Reads a ' tab', 'pgph' or 'styl' directive's blank-separated fields from the position into the
// box's format lists; 0 without a box or for another kind.
int32_t ReadFormatDirective(CTextBox *box, CTextBuffer &directive, int32_t &position,
                            uint32_t kind);
