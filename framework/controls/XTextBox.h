#pragma once
// XTextBox: the one-line editable text field as a pane control. It shows its text in one font,
// a caret that blinks while the box is the current command target (through the polled timer it
// also is), and a selection; it takes typing, the editing keys and the standard edit commands
// (cut, copy, paste, clear, select all), keeps typing and edits undoable, and scrolls
// horizontally to keep the caret in view. The editing itself is ZTextEditor's.
//
// Every change of the text is reported by sending 'TXTC' up the box's command chain: edits,
// keystrokes, SetText with a different text and a SetMaxLength that cuts the text; undo and
// redo report none. The text's x origin in local coordinates is -scroll; unscrolled, the scroll
// is -inset.x, so the text starts inset.x pixels inside the left edge.
//
// The stream form follows XControl's: the font, the four colours (text, selection, selected
// text, background), the frame flag (a 16-bit boolean), the text, the maximum length and the
// inset. A text read longer than the maximum is kept as it is and takes no more characters.

#include "framework/controls/XControl.h"
#include "framework/controls/ZTextEditor.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XReanimator.h"
#include "framework/core/XRect.h"
#include "framework/core/XTimer.h"
#include "framework/display/XTracker.h"
#include "framework/media/XFontSpec.h"

#include <cstdint>
#include <memory>

inline constexpr int32_t kTextChangedCommand = static_cast<int32_t>(MakeFourCharCode("TXTC"));

class XTextBox : public XControl, public XTimer, public ZTextEditor {
public:
    XTextBox(uint32_t id, XPane *parent, const XRect &bounds, int32_t maxLength,
             const XFontSpec &font, const XRGBColor &textColor, const XRGBColor &backColor);
    XTextBox(uint32_t id, XPane *parent, const XRect &bounds, const XRGBColor &selectionColor,
             const XRGBColor &selectedTextColor, int32_t maxLength, const XFontSpec &font,
             const XRGBColor &textColor, const XRGBColor &backColor);
    explicit XTextBox(XInStream *stream);
    ~XTextBox() override;

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override;

    // XCmdTarget
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    void SetupCommands() override;
    int CanBeTarget() override;
    void BecomeTarget(XCmdTarget *previous) override;
    int CanResign(XCmdTarget *successor) override;
    int HandleKeyDown(XEvent *event) override;

    // Pane
    void DrawContent(XDrawer &drawer, const XRect *rect) override;
    int WantsMouseMoved() override;
    int HandleMouseDown(const XEvent &event) override;
    int MouseEnter() override;
    // The text as a decimal number, blanks around it ignored; XStrToIntException when it is none.
    int32_t GetValue() const override;

    // The caret blink.
    void Fire() override;

    // The first maxLength characters of the text, the caret at its end.
    virtual void SetText(const XString &text, bool redraw);
    virtual void SetNumber(int32_t value, bool redraw);
    void SetMaxLength(int32_t length, bool redraw);

    virtual XRect GetTextRect();
    virtual XRect GetSelectionRect();
    void DrawTextRun(XDrawer &drawer, int32_t start, int32_t count,
                     const XRGBColor &color) override;
    virtual void DrawText(XDrawer &drawer);
    void DrawCaret(const XRGBColor &color) override;
    void InvalidateRange(int32_t start, int32_t count) override;

    // The framework's text clipboard of pane text boxes.
    static ZTextClipboard &Clipboard();

protected:
    void TextChanged() override;
    void InvalidateWhole() override;
    int32_t ViewWidth() override;
    int32_t TextOriginX() override;
    int32_t ScrollLead() override;
    void SendEditCommand(int32_t command) override;

private:
    void ReadTextBoxFields(XInStream &stream);
    bool IsCurrent() const { return XCmdTarget::GetCurrentTarget() == this; }
};

// Follows a press on a text box: the selection from where the press landed to the mouse, by
// characters or (after a double click) by words, scrolling while the mouse is held outside the
// box at most one step each 200 ms.
class ZTextBoxTracker : public XTracker {
public:
    ZTextBoxTracker(XTextBox *box, int32_t byWord);
    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    XTextBox *box_;
    int32_t anchor_ = 0;
    int32_t byWord_;
    uint32_t lastUpdate_ = 0;
};

// Makes text boxes from object streams under 'TxBx'; not among the stock classes, so a program
// that reads text boxes registers it with its reanimator.
class TxtBoxClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    // Registers it with the program's reanimator, once.
    static void Register();
};
