#pragma once
// ZTextEditor: the editing core that the pane text box (XTextBox) and the text field on an
// animation layer (XTextBoxAnimation) share. It holds one line of text, a maximum length, the
// selection (selStart <= selEnd, with the anchor a keyboard selection grows from: the caret
// position when the selection is empty, -1 when a selection has no known anchor), the caret's
// blink phase and the horizontal scroll, and does everything that does not depend on being a
// pane or an animation: keys, arrow-key selection by character and by word, typing, cut, copy,
// paste, clear, select all, undo and redo, caret placement from a point and scrolling the caret
// into view. It also keeps the look both owners share (font, colours, frame flag, inset) and
// draws the text, the selection and the caret into the rectangles the owner gives.
//
// Positions and x coordinates. Widths come from MeasureText (start, count), which the editor
// answers from its font; the editor never caches them. A text x coordinate counts from the
// start of the text; the view shows text coordinates scroll .. scroll + ViewWidth, and
// TextOriginX is where text coordinate 0 lies in the owner's coordinates (its local ones for a
// pane, its layer pane's for an animation).
//
// Undo. Each edit command (cut, copy, paste, clear) runs as a posted ZEditCommand that takes a
// snapshot (STextBoxState) before and after; each run of typing is one ZTypingCommand, which
// later keystrokes join while the selection stays where the previous one left it. Undo and
// redo restore snapshots and report no change of the text. Commands never outlive their
// editor: the editor knows every command it made, and when it dies the ones in the command
// queue leave it and the ones still waiting to run do nothing when they run.
//
// The text clipboard is the framework's own (one per kind of editor), filled once from the
// system clipboard when the first editor of its kind is made; the system clipboard is never
// written.
//
// User-interface thread only.

#include "framework/core/XCommand.h"
#include "framework/core/XPoint.h"
#include "framework/core/XRGBColor.h"
#include "framework/core/XRect.h"
#include "framework/core/XString.h"
#include "framework/media/XFontSpec.h"

#include <cstdint>
#include <memory>
#include <vector>

struct XEvent;
class MDrawingPane;
class XDrawer;
class ZTextEditor;

// MFC's edit command ids.
inline constexpr int32_t kEditClearCommand = 0xE120;
inline constexpr int32_t kEditCopyCommand = 0xE122;
inline constexpr int32_t kEditCutCommand = 0xE123;
inline constexpr int32_t kEditPasteCommand = 0xE125;
inline constexpr int32_t kEditSelectAllCommand = 0xE12A;

// The longest text taken from the system clipboard.
inline constexpr uint32_t kMaxClipboardLoad = 1024;

// A kind of editor's own text clipboard.
struct ZTextClipboard {
    XString text;
    bool loaded = false;

    // The first call takes up to 1024 characters of the system clipboard's text; later calls
    // do nothing, also when the first found none.
    void LoadOnce();
};

// A snapshot for undo.
struct STextBoxState {
    virtual ~STextBoxState() = default;
    int32_t selStart = 0;
    int32_t selEnd = 0;
    int32_t anchor = 0;
    int32_t scroll = 0;
    XString text;
    XString clipboard;
};

// The commands an editor made: they hold it and it forgets them when it dies.
class ZTextEditorCommand : public XCommand {
public:
    explicit ZTextEditorCommand(ZTextEditor *editor);
    ~ZTextEditorCommand() override;
    // Nothing for a command whose editor died while it waited in the posted queue.
    void Execute() override;
    ZTextEditor *GetEditor() const { return editor_; }

protected:
    friend class ZTextEditor;
    ZTextEditor *editor_;
};

// One run of typing: both snapshots are taken when it is made; later keystrokes renew `after`.
class ZTypingCommand : public ZTextEditorCommand {
public:
    explicit ZTypingCommand(ZTextEditor *editor);
    void Do() override {}
    void Undo() override;
    void Redo() override;
    void TakeAfterState();
    const STextBoxState &GetAfter() const { return *after_; }

private:
    std::unique_ptr<STextBoxState> before_;
    std::unique_ptr<STextBoxState> after_;
};

// Cut, copy, paste or clear, with the snapshots around it.
class ZEditCommand : public ZTextEditorCommand {
public:
    using Operation = void (ZTextEditor::*)();
    ZEditCommand(ZTextEditor *editor, Operation operation);
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    Operation operation_;
    std::unique_ptr<STextBoxState> before_;
    std::unique_ptr<STextBoxState> after_;
};

class ZTextEditor {
public:
    ZTextEditor(ZTextClipboard &clipboard, int32_t maxLength, int32_t unscrolled);
    virtual ~ZTextEditor();
    ZTextEditor(const ZTextEditor &) = delete;
    ZTextEditor &operator=(const ZTextEditor &) = delete;

    const XString &GetText() const { return text_; }
    int32_t GetMaxLength() const { return maxLength_; }
    int32_t GetSelStart() const { return selStart_; }
    int32_t GetSelEnd() const { return selEnd_; }
    int32_t GetAnchor() const { return anchor_; }
    int32_t GetScroll() const { return scroll_; }
    int32_t GetCaretPhase() const { return caretPhase_; }
    bool HasSelection() const { return selStart_ < selEnd_; }
    const ZTextClipboard &GetClipboard() const { return clipboard_; }
    const XFontSpec &GetFont() const { return font_; }
    XRGBColor GetTextColor() const { return textColor_; }
    XRGBColor GetSelectionColor() const { return selectionColor_; }
    XRGBColor GetSelectedTextColor() const { return selectedTextColor_; }
    XRGBColor GetBackColor() const { return backColor_; }
    int32_t GetDrawFrame() const { return drawFrame_; }
    const XPoint &GetInset() const { return inset_; }
    // The open typing step, or null.
    ZTypingCommand *GetTyping() const { return typing_; }

    // Both ends limited to the text; nothing when unchanged.
    void SetSelection(int32_t start, int32_t end, bool redraw);

    // Editing. Insertions beyond the maximum length are cut and the rest goes to Beep; a text
    // already longer than the maximum (read so from a stream) takes no insertion at all.
    virtual void InsertText(const XString &text);
    virtual void Cut();
    virtual void Copy();
    virtual void Paste();
    virtual void Clear();
    virtual void BeginTyping();
    virtual void TypeChar(char c);

    std::unique_ptr<STextBoxState> SaveState() const;
    // Takes everything from the snapshot, the clipboard too; repaints when the text, the
    // selection or the scroll differed; reports no change of the text.
    virtual void RestoreState(const STextBoxState &state);

    // Words: a run of characters that are not white space, with one character after it.
    void WordBounds(int32_t position, int32_t &start, int32_t &end) const;
    int32_t PreviousWordStart(int32_t position) const;
    int32_t NextWordStart(int32_t position) const;
    void SelectWordAt(int32_t position);

    // Geometry in text coordinates, see above.
    virtual void ScrollToShow(int32_t position);
    bool IsCharVisible(int32_t position);
    int32_t CaretIndexAtX(const XPoint &point);
    int32_t CharIndexAtX(const XPoint &point);

    // Keys: the editing keys (Backspace, Clear, End, Home, arrows, Delete) answer 1 when used.
    virtual int KeyDown(XEvent *event);
    virtual void HandleArrowKey(XEvent *event);
    virtual bool IsAcceptedChar(char c);
    virtual bool IsControlKey(uint32_t keyCode);

    // Mouse tracking, the points in the owner's coordinates.
    void TrackPress(const XPoint &point, bool extend, int32_t &anchor);
    void TrackDrag(const XPoint &point, bool byWord, int32_t anchor);
    void TrackRelease();
    // A tracker's move to the point: dragged unless the point is outside `bounds` and no more
    // than 200 ms passed since `lastUpdate`. True, with lastUpdate renewed, when it dragged.
    bool TrackDragStep(const XPoint &point, const XRect &bounds, bool byWord, int32_t anchor,
                       uint32_t &lastUpdate);

protected:
    // The key handling of an enabled editor, given the owner is enabled.
    int EditKeyDown(XEvent *event, bool enabled);
    // The five edit commands: 1 when it is one of them.
    int HandleEditCommand(int32_t command);
    // Enables and disables the edit commands in the menus.
    void SetupEditCommands();
    // The width of `count` characters from `start`, the range limited to the text.
    int32_t Measure(int32_t start, int32_t count);
    // The width of `count` characters from `start` in the font.
    virtual int32_t MeasureText(int32_t start, int32_t count);

    // Setting the text from outside: the first maxLength characters of `text`, the caret at its
    // end, the scroll taken back, typing ended; false (and nothing changed) when it is the text
    // already. Repainting and reporting are the owner's.
    bool ReplaceText(const XString &text);
    // Takes the maximum length and cuts a longer text to it, the selection and scroll with it;
    // true when the text was cut.
    bool LimitText(int32_t length);

    // Drawing, in the owner's coordinates.
    // The system's caret blink time in ms.
    static int32_t CaretBlinkTime();
    // The selected text's colour: the text's own on a black highlight text colour, else white.
    static XRGBColor SelectedTextColorFor(const XRGBColor &textColor);
    // The text's rectangle: the font's height centred in `area` (no higher than its top), the
    // text's width from `left`.
    XRect CenteredTextRect(const XRect &area, int32_t left) const;
    // The selection from `edge` + its text x coordinates, in `inner`'s height; a selection
    // whose end is the last visible character reaches inner's right edge.
    XRect SelectionRectIn(const XRect &inner, int32_t edge);
    // Fills the selection while the editor is the current target, else frames it.
    void DrawSelection(XDrawer &drawer, const XRect &selection, bool current) const;
    // The text as runs: before, inside and after the selection; all grey when not enabled.
    void DrawTextRuns(XDrawer &drawer, bool enabled, bool current);
    virtual void DrawTextRun(XDrawer &drawer, int32_t start, int32_t count,
                             const XRGBColor &color) = 0;
    // One run of the text drawn in `textRect`, moved to its place and by the scroll; nothing of
    // it lands outside `inside`, so text scrolled past the editor's edges is cut there.
    void DrawRunIn(XDrawer &drawer, int32_t start, int32_t count, const XRGBColor &color,
                   const XRect &textRect, const XRect &inside);
    // A caret line at `x` from top to bottom of `area`, drawn at once on the pane's window;
    // nothing without a window or with x outside the area.
    static void DrawCaretLine(MDrawingPane *pane, const XRect &area, int32_t x,
                              const XRGBColor &color);
    // One step of the blink: the caret drawn black or in the background colour, by turns.
    void BlinkCaret();
    // For InvalidateRange: the x extent of `count` characters from `start` in the owner's
    // coordinates, reaching `endRight` when it runs to the text's end; false for none.
    bool RangeExtent(int32_t start, int32_t count, int32_t endRight, int32_t &left, int32_t &right);
    // After a repaint of a bare caret's text: the caret erased and its blink restarted.
    void EraseBareCaret();
    // A press on the text: a double click selects the word under it. Answers 1 when the drag
    // that follows goes by words.
    int32_t PressSelectsWord(const XEvent &event);

    // What the owner answers.
    virtual void TextChanged() = 0;
    virtual void Beep(const XString &rejected);
    virtual void InvalidateRange(int32_t start, int32_t count) = 0;
    virtual void InvalidateWhole() = 0;
    virtual void DrawCaret(const XRGBColor &color) = 0;
    virtual int32_t ViewWidth() = 0;
    virtual int32_t TextOriginX() = 0;
    // The pixels left of the text when the scroll is taken back to show a position.
    virtual int32_t ScrollLead() = 0;
    // After an arrow key left a bare caret: show it at once for a moment.
    virtual void ShowMovedCaret();
    // Sends a command to the owner's own command chain.
    virtual void SendEditCommand(int32_t command) = 0;

    // Whether an insertion that changed nothing still moves on and reports, and whether
    // emptying the text takes the scroll back to 0 (the animation's field does both).
    bool reportsEmptyInsert_ = false;
    bool emptyResetsScroll_ = false;

    XString text_;
    int32_t maxLength_;
    int32_t selStart_ = 0;
    int32_t selEnd_ = 0;
    int32_t anchor_ = 0;
    int32_t caretPhase_ = 0;
    int32_t unscrolled_;
    int32_t scroll_;
    ZTypingCommand *typing_ = nullptr;
    ZTextClipboard &clipboard_;

    XFontSpec font_;
    XRGBColor textColor_;
    XRGBColor selectionColor_;
    XRGBColor selectedTextColor_;
    XRGBColor backColor_;
    int32_t drawFrame_ = 1;
    XPoint inset_{1, 1};

private:
    // Takes the selected characters out, the caret where they began; false without a selection.
    bool EraseSelection();
    // After characters before the caret went: the caret and the character before it scrolled
    // into view, the change reported.
    void ShowErasure();
    // After characters went: a scrolled text leaves no blank beyond its end while its start is
    // hidden. Its end comes back to rest 2 pixels inside the right edge, as typing leaves it,
    // or, when the whole text fits, the text goes back to its unscrolled place.
    void ScrollBackToTextEnd();

    friend class ZTextEditorCommand;
    std::vector<ZTextEditorCommand *> commands_;
};
