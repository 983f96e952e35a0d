#pragma once
// CTextBox: the text engine's box, a text sprite drawn from a CTextBuffer with bitmap fonts.
//
// Layout modes: 1 label (the text as one run; the box takes its size), 2 wrapping (lines wrap at
// the box's width; the box grows or shrinks in height), 3 fixed (the box keeps its rectangle and
// its lines wrap inside the text rectangle).
//
// Layout (LayoutLines, PositionLines, SizeToLines) has CTextLayout break the text into
// CTextLineDesc records and size the box to them: lines break only at spaces and tabs, a carriage
// return ends a line, widths and kerning come from the box's font, heights from the style runs'
// fonts, tabs follow the box's tab stops and lines flow around the objects floating in the box.
// Layout always ends: a band with no room that no floating object frees further down takes one
// character a line, and a line whose baseline would pass 32,767 pixels is not laid out.
//
// Drawing goes into the box's own pixel map: background colour or sprite, frame, then the lines
// placed vertically by the alignment (top, bottom, centred, spread). A fixed box scrolls by
// whole lines. An editable box takes keys from its focus group and presses from its layer
// (CTextBoxInput handles both), keeps a blinking caret and a selection, and edits its text; cut,
// copy and paste use the current pane's clipboard text.

#include "framework/core/XRect.h"
#include "framework/media/MEmbeddedObjectBox.h"
#include "text/CTextBoxEmbeds.h"
#include "text/CTextBoxFlags.h"
#include "text/CTextBoxList.h"
#include "text/CTextBuffer.h"
#include "text/CTextFormats.h"
#include "text/CTextLineDesc.h"
#include "text/CTextSpriteAnimation.h"

#include <cstdint>
#include <memory>
#include <vector>

class BoxPixMapCreator;
class CCursor;
class CTextBoxDesc;
class CTextBoxGroup;
class CTextCharMap;
class CTextSelection;
class CTextFont;
class CTextTabField;
class EmbedList;
class EmbedRef;

class CTextBox : public CTextSpriteAnimation,
                 public MTextBoxFocus,
                 public MEmbeddedObjectBox,
                 public CTextBoxFlags {
public:
    // A label: mode 1, sized to its text.
    CTextBox(const XPoint &position, int32_t fontId);
    CTextBox(const XPoint &position, const CTextBuffer &text, int32_t fontId);
    // Mode 2: wraps at the width; the text rectangle comes from the insets.
    CTextBox(const XPoint &position, int16_t wrapWidth, const CTextBuffer &text, int32_t fontId,
             uint8_t alignment, const XRect &insets);
    // Mode 3: keeps the bounds; selectable.
    CTextBox(const XRect &bounds, int32_t editable, const CTextBuffer &text, int32_t fontId,
             uint8_t alignment, const XRect &textRect);
    // From a description: a label, a wrapping or a fixed box by its wrap width and bounds; never
    // editable.
    explicit CTextBox(const CTextBoxDesc &desc);
    ~CTextBox() override;

    // ---- Layout ----
    // Height -1 asks for the height of the lines; the width is the wrapping width.
    void LayoutLines(int16_t height, int16_t width);
    void PositionLines();
    void SizeToLines(int16_t height, int16_t width);
    CTextFont *GetStyleFont(int32_t index) const;
    CTextStyleRunArray &GetStyleRuns();
    CTextParagraphArray &GetParagraphs();
    CTextTabStopArray &GetTabStops();
    // The format lists and the default tab width.
    const CTextBoxFormats &GetFormats() const { return formats_; }

    // Lays the text out again by mode and redraws; with update the pane's screen is brought up
    // to date at once.
    virtual int Reflow(const XRect *ignored, bool update);
    void SetFont(int32_t fontId);
    void SetCharMap(const CTextCharMap &map);
    const CTextCharMap *GetCharMap() const { return charMap_.get(); }
    void SetAlignment(uint8_t alignment);
    // Moves the box to the rectangle and takes its size.
    void SetFrame(const XRect &rect);

    // ---- Drawing ----
    void RedrawAll();
    virtual void DrawBackground(const XRect *clip, bool fill);
    virtual void DrawFrame(const XRect *clip);
    void RedrawText(uint32_t kind, bool draw, const XRect *clip);
    // Draws the objects of the kind ('all ' every one, 'anim' those living in the layer) of the
    // floating list (or of the text) at their places, within the clip (box coordinates).
    void DrawEmbeds(uint32_t kind, bool floatingList, const XRect *clip);
    // Shows, orders and moves the objects living in the layer with the box.
    void ShowAnimatedEmbeds(bool visible);
    void SetEmbedOrder(int32_t order);
    void RefreshAnimatedEmbeds();
    // Places the lines vertically (their display rectangles); with draw, draws them too.
    void DrawLines(bool clipToText, const XRect *clip, bool draw);
    void DrawLine(const CTextLineDesc &line, const XRect *clip);
    int32_t GetFreeHeight() const;
    // Damages the area (box coordinates) on the layer.
    void DamageArea(const XRect &area);
    // Draws the background and the text again in the area (box coordinates) and damages it.
    void RedrawArea(const XRect &area);

    // ---- Scrolling (mode 3; the others answer 0) ----
    int SetFirstVisibleLine(int32_t index, bool redraw);
    int32_t LimitScrollDown(int32_t n);
    virtual int ScrollBy(int32_t delta, bool redraw);
    virtual int ScrollToLine(int32_t index);
    virtual int PageUp();
    virtual int PageDown();
    virtual int ScrollToTop();
    virtual int ScrollToBottom();
    bool IsLineVisible(int32_t index) const;
    int32_t GetLastVisibleLine() const;
    int32_t GetFirstVisibleLine() const { return firstVisibleLine_; }

    // ---- Caret, selection, input and focus ----
    virtual int32_t GetCaretPosition() const;
    virtual int32_t SetCaretPosition(int32_t index);
    virtual void ShowCaret();
    virtual void HideCaret();
    virtual void UpdateCaret(bool preferClickedLine);
    // The character index at a point in box coordinates; hit is set when a line holds it.
    virtual int32_t CharIndexAtPoint(const XPoint &point, int32_t &hit);
    void SetCaretColour(uint8_t colour);
    void SetCaretColor(uint8_t colour) { SetCaretColour(colour); }
    uint8_t GetAutoCaretColour() const;
    // The 0-based line the caret stands on (as UpdateCaret places it); -1 without lines.
    int32_t GetCaretLine(bool preferClickedLine) const;

    void Activate() override;
    void Deactivate() override;
    // The focus (the group's current box), as MTextBoxFocus asks.
    void SetActive(bool active) override;
    // Frozen and woken by the layer as an animation: its flag alone; the focus stays.
    void SetAnimationActive(bool active) override { CTextSpriteAnimation::SetActive(active); }
    void SetGroup(CTextBoxGroup *group) override;
    int HandleKeyEvent(const XEvent &event) override;
    virtual int HandleKey(const XEvent &event, bool update, bool armed);
    bool HandleMouseDown(const XEvent &event) override;
    bool IsEditable() const override { return editable_ != 0; }
    int32_t GetTabHandling() const override { return tabHandling_; }
    void SetTabHandling(int32_t handling) { tabHandling_ = static_cast<uint8_t>(handling); }

    // ---- Sprite-animation overrides ----
    void SetVisible(bool visible) override;
    void MoveTo(const XPoint &point) override;
    void SetOrder(int32_t order) override;
    void OrderChanged(XAnimation *) override {}
    void RaiseToFront();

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
    CTextSelection &GetSelection() { return *selection_; }
    CCursor *GetCaret() const { return caret_.get(); }
    CTextBoxGroup *GetGroup() const { return group_; }
    bool IsFocused() const { return focused_ != 0; }
    bool IsSelectable() const { return selectable_ != 0; }
    void SetSelectable(bool selectable) { selectable_ = selectable ? 1 : 0; }
    int32_t GetClickLine() const { return clickLine_; }
    int32_t GetCaretColumn() const { return caretColumn_; }
    uint8_t GetBackColor() const { return backColor_; }
    void SetBackColor(uint8_t colour) { backColor_ = colour; }
    void SetFrameColor(uint8_t colour) { frameColor_ = colour; }
    uint8_t GetFrameColor() const { return frameColor_; }
    int32_t GetBackgroundSpriteId() const { return backgroundSpriteId_; }
    const XPoint &GetBackgroundOffset() const { return backgroundOffset_; }
    int16_t GetFrameWidth() const { return frameWidth_; }
    void SetFrameWidth(int16_t width) { frameWidth_ = width < 0 ? 0 : width; }
    void SetBackgroundSprite(int32_t id, const XPoint &offset = XPoint()) {
        backgroundSpriteId_ = id;
        backgroundOffset_ = offset;
    }
    void SetSelectionColor(uint8_t colour);
    void RaiseCaret();
    // The names later parts of the game use for the character spacing.
    int16_t GetFontNumber() const { return charSpacing_; }
    void SetFontNumber(int16_t spacing) { charSpacing_ = spacing; }
    // Floats the object in a fixed box at the point (box coordinates), with the argument as the
    // reference's key; 0 outside mode 3 or for an object that is not a ready kind-1 object.
    int32_t InsertEmbed(const EmbedRef &object, const XPoint &point, int32_t argument,
                        int32_t placementKind);
    // The floating objects as the drawing helpers walk them (object: the EmbedRef).
    const XEmbeddedNode *GetEmbeddedObjects() const override;
    // The objects floating in the box and the walks over them and the text's.
    CTextBoxEmbeds &GetEmbeds() { return embeds_; }
    const CTextBoxEmbeds &GetEmbeds() const { return embeds_; }

protected:
    friend class CTextLayout;
    friend class CTextBoxInput;

    CTextBox(const XPoint &position, BoxPixMapCreator *creator);
    // The defaults every constructor sets, then joins the pixel-map creator and the text.
    void InitBox(int32_t fontId, int32_t editable);
    void JoinGroup(CTextBoxGroup *group);
    void MakeCaret();
    void EnsureMinimumSize();
    void ClampTextRect();
    void SetTextRectFromInsets(int32_t width);
    void SetExtent(int32_t width, int32_t height);
    // The caret index after a layout (the selection's, once there is one).
    virtual void RestoreCaret();
    // Shows the text's objects living in the layer only on the drawn part of a shown box.
    void UpdateTextEmbedVisibility();

    BoxPixMapCreator *creator_;
    CTextBoxFormats formats_;
    CTextLineDescList lines_;
    CTextBoxEmbeds embeds_;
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
    int32_t backgroundSpriteId_ = -1;
    XPoint backgroundOffset_;
    int32_t focused_ = 0;
    int32_t caretShown_ = 1;
    CTextBoxGroup *group_ = nullptr;
    std::unique_ptr<CCursor> caret_;
    std::unique_ptr<CTextSelection> selection_;
    int32_t clickLine_ = 1;
    uint8_t tabHandling_ = kTabMovesFocus;
    int32_t autoCaretColour_ = 1;
    uint8_t caretColour_ = 255;
    int32_t caretColumn_ = 0;
    // Layout's pen positions, by character, kept between passes.
    mutable std::vector<int32_t> penScratch_;
};

// Reflows its box once at the end of its scope (when it has a box and is armed).
class CTextBoxUpdater {
public:
    CTextBoxUpdater(CTextBox *box, const XRect *rect, bool update, bool armed)
        : box_(box), rect_(rect), update_(update), armed_(armed) {}
    ~CTextBoxUpdater() {
        if (box_ != nullptr && armed_) {
            box_->Reflow(rect_, update_);
        }
    }
    CTextBoxUpdater(const CTextBoxUpdater &) = delete;
    CTextBoxUpdater &operator=(const CTextBoxUpdater &) = delete;

private:
    CTextBox *box_;
    const XRect *rect_;
    bool update_;
    bool armed_;
};

// Reads a ' tab', 'pgph' or 'styl' directive's blank-separated fields from the position into the
// box's format lists; 0 without a box or for another kind.
int32_t ReadFormatDirective(CTextBox *box, CTextBuffer &directive, int32_t &position,
                            uint32_t kind);
