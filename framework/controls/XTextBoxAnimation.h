#pragma once
// XTextBoxAnimation: the one-line editable text field of XTextBox, built as an animation so
// that it can sit among sprites on an animation layer (the save dialogs name the work in one).
// It edits as the text box does (ZTextEditor) and differs where being an animation makes it:
// its bounds are its position and size on the layer; it draws in the layer's pass, inside a
// frame of its own width and colour; it blinks its caret by scheduling its own steps while it is
// the current command target; it has its own text clipboard; and it reports a changed text by
// sending 'UCGT' to its command chain: edits and keystrokes do, whether or not an insertion
// changed anything, but SetText and SetMaxLength never do, nor do undo and redo.
//
// Geometry: the text area is the bounds inset by `inset` and, with a frame, by the frame's
// width; the text's x origin is the area's left edge minus the scroll, which is 0 unscrolled.

#include "framework/controls/ZTextEditor.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XSize.h"
#include "framework/display/XAnimation.h"
#include "framework/display/XTracker.h"
#include "framework/media/XFontSpec.h"

#include <cstdint>

class XLayerPane;

inline constexpr int32_t kFieldChangedCommand = static_cast<int32_t>(MakeFourCharCode("UCGT"));

// The field's snapshot and commands are the text box's.
using STextState = STextBoxState;
using ZEditBoxCommand = ZEditCommand;
using ZTYpingCommand = ZTypingCommand;

class XTextBoxAnimation : public XAnimation, public XCmdTarget, public ZTextEditor {
public:
    XTextBoxAnimation(XAnimationLayer *layer, const XRect &bounds, XCmdTarget *nextHandler);
    ~XTextBoxAnimation() override;

    // XAnimation
    bool IsDue() override;
    // Hidden, or showing a selection (and so no caret): nothing blinks until that changes.
    bool IsHeld() const override { return !IsVisible() || HasSelection(); }
    // The caret blink.
    void Step() override;
    // Only repaints: the field stays active.
    void SetActive(bool active) override;
    void Draw(XDrawer &drawer, const XRect &clip) override;
    void GetBounds(XRect &bounds) const override;
    bool HandleMouseDown(const XEvent &event) override;

    // XCmdTarget
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    void SetupCommands() override;
    int CanBeTarget() override;
    void BecomeTarget(XCmdTarget *previous) override;
    int CanResign(XCmdTarget *successor) override;
    int HandleKeyDown(XEvent *event) override;

    // No change command from these.
    void SetText(const XString &text, bool redraw);
    void SetMaxLength(int32_t length, bool redraw);
    void SetFont(const XFontSpec &font, bool redraw);
    void SetTextColor(const XRGBColor &color, bool redraw);
    void SetBackColor(const XRGBColor &color, bool redraw);
    void SetSelectionColor(const XRGBColor &color, bool redraw);
    void SetSelectedTextColor(const XRGBColor &color, bool redraw);
    void SetDrawFrame(int32_t drawFrame, bool redraw);
    void SetFrameWidth(int32_t width, bool redraw);
    void SetFrameColor(const XRGBColor &color, bool redraw);
    void SetInset(const XPoint &inset, bool redraw);

    XRect GetTextArea() const;
    XRect GetTextRect();
    XRect GetSelectionRect();
    void DrawTextRun(XDrawer &drawer, int32_t start, int32_t count,
                     const XRGBColor &color) override;
    void DrawText(XDrawer &drawer);
    void DrawCaret(const XRGBColor &color) override;
    void InvalidateRange(int32_t start, int32_t count) override;

    const XSize &GetSize() const { return size_; }
    XLayerPane *GetLayerPane() const;

    // The field's own text clipboard, apart from the text boxes'.
    static ZTextClipboard &Clipboard();

protected:
    void TextChanged() override;
    void InvalidateWhole() override;
    int32_t ViewWidth() override;
    int32_t TextOriginX() override;
    int32_t ScrollLead() override;
    void ShowMovedCaret() override;
    void SendEditCommand(int32_t command) override;

private:
    bool IsCurrent() const { return XCmdTarget::GetCurrentTarget() == this; }
    XRect FrameInset() const;

    XSize size_;
    XRGBColor frameColor_;
    int32_t frameWidth_ = 1;
};

// Follows a press on the field, in its layer pane's coordinates; updates that pane at once after
// each change of the selection.
class ZTextAnimBoxTracker : public XTracker {
public:
    ZTextAnimBoxTracker(XTextBoxAnimation *field, int32_t byWord);
    ~ZTextAnimBoxTracker() override;
    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;
    void ForgetField() { field_ = nullptr; }

private:
    XTextBoxAnimation *field_;
    int32_t anchor_ = 0;
    int32_t byWord_;
    uint32_t lastUpdate_ = 0;
};
