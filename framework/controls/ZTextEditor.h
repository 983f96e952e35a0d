#pragma once
// ZTextEditor: the editing core that the pane text box (XTextBox) and the text field on an
// animation layer (XTextBoxAnimation) share. It holds one line of text, a maximum length, the
// selection (selStart <= selEnd, with the anchor a keyboard selection grows from: the caret
// position when the selection is empty, -1 when a selection has no known anchor), the caret's
// blink phase and the horizontal scroll, and does everything that does not depend on being a
// pane or an animation: keys, arrow-key selection by character and by word, typing, cut, copy,
// paste, clear, select all, undo and redo, caret placement from a point and scrolling the caret
// into view.
//
// Positions and x coordinates. Widths come from MeasureText (start, count), which the owner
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
#include "framework/core/XString.h"

#include <cstdint>
#include <memory>
#include <vector>

struct XEvent;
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

protected:
    // The key handling of an enabled editor, given the owner is enabled.
    int EditKeyDown(XEvent *event, bool enabled);
    // The five edit commands: 1 when it is one of them.
    int HandleEditCommand(int32_t command);
    // Enables and disables the edit commands in the menus.
    void SetupEditCommands();
    // The width of `count` characters from `start`, the range limited to the text.
    int32_t Measure(int32_t start, int32_t count);

    // What the owner answers.
    virtual int32_t MeasureText(int32_t start, int32_t count) = 0;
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

private:
    friend class ZTextEditorCommand;
    std::vector<ZTextEditorCommand *> commands_;
};
