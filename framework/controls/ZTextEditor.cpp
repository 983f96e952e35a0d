/*
 * Edits a line of text: it keeps the text, a selection, an anchor and a horizontal scroll, and
 * changes them from keys, mouse tracking and edit commands. Undo works by whole snapshots: a
 * command saves the state before and after its change, and RestoreState puts one back. Keystrokes
 * in a row share one typing command through typing_, until the selection moves elsewhere or
 * another operation ends the step. Commands and editor point at each other, so each side unhooks
 * itself from the other when it is destroyed. Positions are character indexes, and Measure turns
 * them into pixels counted from the start of the text.
 */
#include "framework/controls/ZTextEditor.h"

#include "framework/core/XCommandQueue.h"
#include "framework/core/XEvent.h"
#include "framework/core/XMenu.h"
#include "framework/core/XStopWatch.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XFontSpec.h"
#include "framework/media/XPortDrawer.h"
#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// To the end of the text, whatever its length.
constexpr int32_t kToEnd = 32767;
// How long a caret moved by an arrow key shows before the blink takes over.
constexpr int32_t kMovedCaretMs = 75;
constexpr XRGBColor kDisabledText(197, 197, 197);
// The pause between scroll steps while the mouse is held outside the editor.
constexpr uint32_t kDragScrollMs = 200;

// The cast matters: passing a negative char to isspace is undefined behaviour.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// Reads the host's clipboard on the first call. The flag is set before the attempt, so a missing
// host or a failed read is not tried again. The text ends at the first NUL, at its own size or at
// kMaxClipboardLoad, whichever comes first; when there is no NUL, find gives the largest size_t
// and drops out of the minimum.
void ZTextClipboard::LoadOnce() {
    if (loaded) {
        return;
    }
    loaded = true;
    std::string system;
    if (platform::Host *host = platform::GetHost();
        host != nullptr && host->GetClipboardText(&system)) {
        const size_t end = std::min<size_t>({system.find('\0'), system.size(), kMaxClipboardLoad});
        text = XString(system.data(), static_cast<uint32_t>(end));
    }
}

// ---- Commands ----

ZTextEditorCommand::ZTextEditorCommand(ZTextEditor *editor) : editor_(editor) {
    // The editor keeps a list of its commands so that its destructor can detach those that outlive
    // it.
    editor_->commands_.push_back(this);
}

ZTextEditorCommand::~ZTextEditorCommand() {
    if (editor_ != nullptr) {
        auto &commands = editor_->commands_;
        commands.erase(std::remove(commands.begin(), commands.end(), this), commands.end());
        // Without this, the next keystroke would use a deleted command as the open typing step.
        if (editor_->typing_ == this) {
            editor_->typing_ = nullptr;
        }
    }
}

void ZTextEditorCommand::Execute() {
    if (editor_ == nullptr) {
        // The editor died while this waited to run; nobody else holds it.
        delete this;
        return;
    }
    XCommand::Execute();
}

// Both snapshots start out equal, taken before the first keystroke. TakeAfterState then renews
// after_ following each key, so one undo takes back the whole run of typing and one redo brings it
// all back.
ZTypingCommand::ZTypingCommand(ZTextEditor *editor)
    : ZTextEditorCommand(editor), before_(editor->SaveState()), after_(editor->SaveState()) {}

void ZTypingCommand::Undo() {
    if (editor_ != nullptr) {
        editor_->RestoreState(*before_);
    }
}

void ZTypingCommand::Redo() {
    if (editor_ != nullptr) {
        editor_->RestoreState(*after_);
    }
}

void ZTypingCommand::TakeAfterState() {
    after_ = editor_->SaveState();
}

ZEditCommand::ZEditCommand(ZTextEditor *editor, Operation operation)
    : ZTextEditorCommand(editor), operation_(operation) {}

// Needs a living editor, which Execute has checked before it gets here. The operation is a member
// function of the editor, and its result is caught by the second snapshot.
void ZEditCommand::Do() {
    before_ = editor_->SaveState();
    (editor_->*operation_)();
    after_ = editor_->SaveState();
}

// before_ is empty until Do has run, so undoing a command that never ran does nothing.
void ZEditCommand::Undo() {
    if (editor_ != nullptr && before_) {
        editor_->RestoreState(*before_);
    }
}

void ZEditCommand::Redo() {
    if (editor_ != nullptr && after_) {
        editor_->RestoreState(*after_);
    }
}

// ---- The editor ----

ZTextEditor::ZTextEditor(ZTextClipboard &clipboard, int32_t maxLength, int32_t unscrolled)
    : maxLength_(maxLength), unscrolled_(unscrolled), scroll_(unscrolled), clipboard_(clipboard) {}

// A command the history is undoing or redoing right now cannot leave it; it stays with no
// editor and does nothing from then on.
ZTextEditor::~ZTextEditor() {
    typing_ = nullptr;
    // The list is moved out before the loop because forgetting a command can delete it, and its
    // destructor would otherwise erase from the vector being walked. Clearing editor_ first keeps
    // that destructor away from this half-destroyed editor altogether.
    const std::vector<ZTextEditorCommand *> commands = std::move(commands_);
    commands_.clear();
    for (ZTextEditorCommand *command : commands) {
        command->editor_ = nullptr;
        // Deletes it when the history holds it; one still posted deletes itself when run.
        XCommandQueue::Get().Forget(command);
    }
}

// Does not check its range; Measure clamps the arguments before calling it.
int32_t ZTextEditor::MeasureText(int32_t start, int32_t count) {
    return font_.TextExtent(text_.GetData() + start, static_cast<uint32_t>(count)).width;
}

// Puts the caret at the end of the new text and returns whether there was a change. The same text
// again leaves selection, scroll and typing step as they were. The text is cut to maxLength_, and
// a negative maximum counts as 0.
bool ZTextEditor::ReplaceText(const XString &text) {
    if (text == text_) {
        return false;
    }
    text_ = XString(text, 0, static_cast<uint32_t>(std::max(maxLength_, 0)));
    selStart_ = selEnd_ = anchor_ = static_cast<int32_t>(text_.GetLength());
    scroll_ = unscrolled_;
    typing_ = nullptr;
    return true;
}

bool ZTextEditor::LimitText(int32_t length) {
    maxLength_ = length;
    const auto limit = static_cast<uint32_t>(std::max(length, 0));
    if (text_.GetLength() <= limit) {
        return false;
    }
    text_.Erase(limit);
    const auto end = static_cast<int32_t>(limit);
    // Selection ends beyond the cut move to the new end. An anchor of -1, meaning none, passes
    // through the minimum unchanged.
    selStart_ = std::min(selStart_, end);
    selEnd_ = std::min(selEnd_, end);
    anchor_ = std::min(anchor_, end);
    scroll_ = unscrolled_;
    typing_ = nullptr;
    return true;
}

XRGBColor ZTextEditor::SelectedTextColorFor(const XRGBColor &textColor) {
    return GetHighlightTextColor() == kBlack ? textColor : kWhite;
}

int32_t ZTextEditor::CaretBlinkTime() {
    platform::Host *host = platform::GetHost();
    return static_cast<int32_t>(host != nullptr ? host->GetCaretBlinkTime() : 530);
}

XRect ZTextEditor::CenteredTextRect(const XRect &area, int32_t left) const {
    const int32_t height = font_.GetAscent() + font_.GetDescent();
    const int32_t top = std::max((area.top + area.bottom - height) / 2, area.top);
    return {left, top, left + font_.TextWidth(text_), top + height};
}

XRect ZTextEditor::SelectionRectIn(const XRect &inner, int32_t edge) {
    XRect rect = inner;
    const auto length = static_cast<int32_t>(text_.GetLength());
    rect.left = edge + Measure(0, selStart_);
    rect.right = edge + Measure(0, selEnd_);
    // When the last selected character is fully in view and is the last one to be so, or ends the
    // text, the highlight runs on to the right side of the area. scroll_ is added because Measure
    // counts from the start of the text and knows nothing of scrolling.
    if (HasSelection() && IsCharVisible(selEnd_ - 1) &&
        (!IsCharVisible(selEnd_) || selEnd_ >= length)) {
        rect.right = scroll_ + inner.right;
    }
    return rect;
}

void ZTextEditor::DrawSelection(XDrawer &drawer, const XRect &selection, bool current) const {
    if (current) {
        drawer.FillRect(selection, selectionColor_);
    } else {
        drawer.FrameRect(selection, selectionColor_);
    }
}

void ZTextEditor::DrawTextRuns(XDrawer &drawer, bool enabled, bool current) {
    XRGBColor normal = textColor_;
    // DrawSelection fills the selection only when current and otherwise just frames it, so the
    // text inside a frame keeps its normal colour.
    XRGBColor selected = current ? selectedTextColor_ : textColor_;
    if (!enabled) {
        normal = selected = kDisabledText;
    }
    const auto length = static_cast<int32_t>(text_.GetLength());
    if (!HasSelection()) {
        DrawTextRun(drawer, 0, length, normal);
        return;
    }
    DrawTextRun(drawer, 0, selStart_, normal);
    DrawTextRun(drawer, selStart_, selEnd_ - selStart_, selected);
    DrawTextRun(drawer, selEnd_, length - selEnd_, normal);
}

// Draws part of the text where it would stand in the whole: a run that begins 40 pixels into the
// text with a scroll of 15 lands 25 pixels right of the text rectangle's left side. What falls
// outside the inside rectangle is clipped.
void ZTextEditor::DrawRunIn(XDrawer &drawer, int32_t start, int32_t count, const XRGBColor &color,
                            const XRect &textRect, const XRect &inside) {
    const XTextSpec style(font_, color, 0, 1);
    const XRect rect = textRect + XPoint(Measure(0, start) - scroll_, 0);
    const XString run = text_.Mid(static_cast<uint32_t>(start), static_cast<uint32_t>(count));
    drawer.DrawClippedText(run.CStr(), rect, style, inside);
}

// Draws straight on the pane with a drawer of its own. A pane without a window draws nothing, and
// neither does a caret scrolled out of the area, whose right side is exclusive.
void ZTextEditor::DrawCaretLine(MDrawingPane *pane, const XRect &area, int32_t x,
                                const XRGBColor &color) {
    if (pane == nullptr || pane->GetDrawingWindow() == nullptr) {
        return;
    }
    if (x < area.left || x >= area.right) {
        return;
    }
    XPortDrawer drawer(pane);
    if (drawer.GetDC() != nullptr) {
        drawer.DrawLine({x, area.top}, {x, area.bottom - 1}, color);
    }
}

// Phase 1 means the caret is showing, so it is painted over in the background colour; phase 0
// means it is due to be drawn.
void ZTextEditor::BlinkCaret() {
    DrawCaret(caretPhase_ == 1 ? backColor_ : kBlack);
    caretPhase_ ^= 1;
}

// Finds the left and right pixel positions of a range of characters. A range that reaches the end
// of the text, as one of kToEnd characters does, runs on to endRight, which also covers the space
// where removed characters stood. An empty range, or one starting at or after the end, returns
// false and leaves left and right untouched.
bool ZTextEditor::RangeExtent(int32_t start, int32_t count, int32_t endRight, int32_t &left,
                              int32_t &right) {
    const auto length = static_cast<int32_t>(text_.GetLength());
    if (start >= length || count <= 0) {
        return false;
    }
    left = TextOriginX() + Measure(0, start);
    right = start + count >= length ? endRight : left + Measure(start, count);
    return true;
}

void ZTextEditor::EraseBareCaret() {
    if (!HasSelection()) {
        DrawCaret(backColor_);
        caretPhase_ = 0;
    }
}

// Returns 1 when a double click has selected a word, and 0 when the press is still to be handled.
int32_t ZTextEditor::PressSelectsWord(const XEvent &event) {
    if (event.GetClickCount() != 2) {
        return 0;
    }
    SelectWordAt(CharIndexAtX(event.GetWhere()));
    return 1;
}

// Clamps start first and then count to what is left, so callers may pass -1 or kToEnd: in a text
// of 5 characters, 3 with kToEnd measures the last 2.
int32_t ZTextEditor::Measure(int32_t start, int32_t count) {
    const auto length = static_cast<int32_t>(text_.GetLength());
    start = std::clamp(start, 0, length);
    count = std::clamp(count, 0, length - start);
    return count == 0 ? 0 : MeasureText(start, count);
}

void ZTextEditor::Beep(const XString &) {
    XBeep();
}

void ZTextEditor::ShowMovedCaret() {
    DrawCaret(XRGBColor(0, 0, 0));
    XDelay(kMovedCaretMs);
    // Phase 0 makes the next blink draw the caret once more rather than erase it.
    caretPhase_ = 0;
}

// Takes the ends in either order and clamps them to the text. With redraw, both the old and the
// new range are invalidated, since the old one must lose its highlight.
void ZTextEditor::SetSelection(int32_t start, int32_t end, bool redraw) {
    const auto length = static_cast<int32_t>(text_.GetLength());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (start > end) {
        std::swap(start, end);
    }
    if (start == selStart_ && end == selEnd_) {
        return;
    }
    if (redraw) {
        InvalidateRange(selStart_, selEnd_ - selStart_);
    }
    selStart_ = start;
    selEnd_ = end;
    // A caret is its own anchor. A real selection gets -1, no fixed end, so a caller that knows
    // which end stays put must set anchor_ after this call.
    anchor_ = start == end ? start : -1;
    if (redraw) {
        InvalidateRange(selStart_, selEnd_ - selStart_);
    }
}

// Replaces the selection with as much of the text as fits. The selection goes first, so its room
// can be used: with a maximum of 10, a text of 8 with 3 selected and 7 characters to insert, 5 go
// in and the other 2 are passed to Beep.
void ZTextEditor::InsertText(const XString &text) {
    const bool erased = EraseSelection();
    // A text longer than the maximum leaves no room rather than a negative one.
    const int32_t room = std::max(maxLength_ - static_cast<int32_t>(text_.GetLength()), 0);
    const int32_t n = std::min(static_cast<int32_t>(text.GetLength()), room);
    if (n > 0) {
        text_.Insert(static_cast<uint32_t>(selStart_), text.GetData(), static_cast<uint32_t>(n));
    }
    if (static_cast<int32_t>(text.GetLength()) > n) {
        Beep(text.Mid(static_cast<uint32_t>(n)));
    }
    if (erased || n > 0 || reportsEmptyInsert_) {
        selStart_ += n;
        selEnd_ += n;
        if (selStart_ == selEnd_) {
            anchor_ = selStart_;
        }
        // At position 0 this passes -1, which Measure clamps to the first character.
        ScrollToShow(selEnd_ - 1);
        TextChanged();
        InvalidateRange(selStart_ - n, kToEnd);
    }
}

void ZTextEditor::Cut() {
    Copy();
    Clear();
}

void ZTextEditor::Copy() {
    if (HasSelection()) {
        clipboard_.text =
            text_.Mid(static_cast<uint32_t>(selStart_), static_cast<uint32_t>(selEnd_ - selStart_));
        // Snapshots include the clipboard, so the typing step ends here; otherwise undoing later
        // keystrokes of the same step would also take back the copy.
        typing_ = nullptr;
    }
}

void ZTextEditor::Paste() {
    InsertText(XString(clipboard_.text));
    typing_ = nullptr;
}

// Returns whether anything was erased. It does not call TextChanged, which is left to the callers,
// so that a replacement reports one change and not two.
bool ZTextEditor::EraseSelection() {
    if (!HasSelection()) {
        return false;
    }
    // Done while the old text is still there, so that the characters about to go are covered.
    InvalidateRange(selStart_, kToEnd);
    text_.Erase(static_cast<uint32_t>(selStart_), static_cast<uint32_t>(selEnd_ - selStart_));
    selEnd_ = anchor_ = selStart_;
    if (emptyResetsScroll_ && text_.IsEmpty() && selStart_ == 0) {
        scroll_ = 0;
    }
    ScrollBackToTextEnd();
    return true;
}

// Closes the gap that opens at the right when a scrolled text gets shorter. With a text 150 wide
// and a view of 100, the end rests at scroll 52, so a scroll of 80 comes back to 52. A text that
// fits gives a negative value and returns to unscrolled_.
void ZTextEditor::ScrollBackToTextEnd() {
    const int32_t endScroll = Measure(0, static_cast<int32_t>(text_.GetLength())) - ViewWidth() + 2;
    if (scroll_ > unscrolled_ && scroll_ > endScroll) {
        scroll_ = std::max(endScroll, unscrolled_);
        InvalidateWhole();
    }
}

void ZTextEditor::Clear() {
    if (!EraseSelection()) {
        return;
    }
    ShowErasure();
}

// Follows an erasure: after the caret's place, the character before it is brought into view too,
// so that the user can see what the next Backspace would remove.
void ZTextEditor::ShowErasure() {
    ScrollToShow(selStart_);
    TextChanged();
    if (selStart_ > 0) {
        ScrollToShow(selStart_ - 1);
    }
}

// Must run before the edit, because a new typing command takes its before-state when it is made.
// An open step goes on only if the selection is still where its last keystroke left it.
void ZTextEditor::BeginTyping() {
    if (typing_ != nullptr &&
        (typing_->GetAfter().selStart != selStart_ || typing_->GetAfter().selEnd != selEnd_)) {
        typing_ = nullptr; // the caret moved away: the next keystroke starts a new step
    }
    if (typing_ == nullptr) {
        typing_ = new ZTypingCommand(this);
        typing_->Post();
    }
}

void ZTextEditor::TypeChar(char c) {
    BeginTyping();
    InsertText(XString(1, c));
    // Checked again because the step may have ended meanwhile: ReplaceText, LimitText and the
    // command's own destructor all clear typing_.
    if (typing_ != nullptr) {
        typing_->TakeAfterState();
    }
}

// The clipboard is part of the state, so undoing a cut also brings back what the clipboard held
// before.
std::unique_ptr<STextBoxState> ZTextEditor::SaveState() const {
    auto state = std::make_unique<STextBoxState>();
    state->selStart = selStart_;
    state->selEnd = selEnd_;
    state->anchor = anchor_;
    state->scroll = scroll_;
    state->text = text_;
    state->clipboard = clipboard_.text;
    return state;
}

void ZTextEditor::RestoreState(const STextBoxState &state) {
    // Decides whether to repaint; anchor and clipboard are left out because neither shows on
    // screen.
    const bool differs = selStart_ != state.selStart || selEnd_ != state.selEnd ||
                         scroll_ != state.scroll || text_ != state.text;
    selStart_ = state.selStart;
    selEnd_ = state.selEnd;
    anchor_ = state.anchor;
    scroll_ = state.scroll;
    text_ = state.text;
    clipboard_.text = state.clipboard;
    // Typing after an undo or redo is a step of its own.
    typing_ = nullptr;
    if (differs) {
        InvalidateWhole();
    }
}

// Finds the word around a position, with one space after it: in "ab cd", position 0 gives 0 to 3
// and position 3 gives 3 to 5. On a space or outside the text, start and end are equal, which the
// two word searches below take as a sign to go on looking.
void ZTextEditor::WordBounds(int32_t position, int32_t &start, int32_t &end) const {
    const auto length = static_cast<int32_t>(text_.GetLength());
    if (position < 0 || position >= length || IsSpace(text_[static_cast<uint32_t>(position)])) {
        start = end = std::clamp(position, 0, length);
        return;
    }
    start = position;
    while (start > 0 && !IsSpace(text_[static_cast<uint32_t>(start - 1)])) {
        --start;
    }
    int32_t last = position;
    while (last + 1 < length && !IsSpace(text_[static_cast<uint32_t>(last + 1)])) {
        ++last;
    }
    end = std::min(last + 2, length);
}

// Gives the start of the word at the position or, from a space, of the nearest word before it.
// Callers moving left pass the caret less one, so that a caret at a word's start goes on to the
// previous word. With no word to find, the result is 0.
int32_t ZTextEditor::PreviousWordStart(int32_t position) const {
    const auto length = static_cast<int32_t>(text_.GetLength());
    int32_t q = std::max(std::min(position, length - 1), 0);
    int32_t start = 0;
    int32_t end = 0;
    WordBounds(q, start, end);
    while (start == end && q - 1 >= 0) {
        --q;
        WordBounds(q, start, end);
    }
    return start;
}

// Gives the end of the word at or after the position, trailing space included, so with single
// spaces the caret lands on the next word: in "ab cd", 0 leads to 3. If only spaces follow, the
// result is the text's length.
int32_t ZTextEditor::NextWordStart(int32_t position) const {
    const auto length = static_cast<int32_t>(text_.GetLength());
    int32_t q = std::max(std::min(position, length - 1), 0);
    int32_t start = 0;
    int32_t end = 0;
    WordBounds(q, start, end);
    while (start == end && q < length) {
        ++q;
        WordBounds(q, start, end);
    }
    return end;
}

void ZTextEditor::SelectWordAt(int32_t position) {
    int32_t start = 0;
    int32_t end = 0;
    WordBounds(position, start, end);
    SetSelection(start, end, true);
}

// True only when the whole character lies within the view; one cut off at either side does not
// count.
bool ZTextEditor::IsCharVisible(int32_t position) {
    const int32_t x0 = Measure(0, position);
    const int32_t x1 = x0 + Measure(position, 1);
    return x0 >= scroll_ && x1 <= scroll_ + ViewWidth();
}

void ZTextEditor::ScrollToShow(int32_t position) {
    const auto length = static_cast<int32_t>(text_.GetLength());
    const int32_t x0 = Measure(0, position);
    const int32_t x1 = x0 + Measure(position, 1);
    if (position + 1 >= length && x0 < scroll_) {
        // The end of the text comes to rest 2 pixels inside the right edge, with as much text
        // as fits to its left.
        scroll_ = x0 - ScrollLead();
        // Moves the view left a pixel at a time until the character no longer fits, then 3 back: 1
        // to make it fit again and 2 for the gap. A text ending at 150 in a view of 100 stops at
        // 49 and rests at 52, as in ScrollBackToTextEnd.
        if (scroll_ > 0 && IsCharVisible(position)) {
            while (scroll_ > 0 && IsCharVisible(position)) {
                --scroll_;
            }
            // A text that fits whole goes back to its unscrolled place rather than 3 pixels
            // left of it.
            scroll_ = IsCharVisible(position) ? unscrolled_ : scroll_ + 3;
        }
        InvalidateWhole();
    } else if (x0 < scroll_) {
        scroll_ = x0 - ScrollLead();
        InvalidateWhole();
    } else if (x1 + 2 > scroll_ + ViewWidth()) {
        // Scrolls just far enough to show the character with 2 pixels to spare; a position already
        // in view causes no scrolling.
        scroll_ = x1 - ViewWidth() + 2;
        InvalidateWhole();
    }
}

// Finds the gap between characters nearest to the point: the left half of a character gives the
// place before it, the right half the place after it. With characters 10 wide from x 0, a point at
// 14 gives 1 and one at 16 gives 2.
int32_t ZTextEditor::CaretIndexAtX(const XPoint &point) {
    const auto length = static_cast<int32_t>(text_.GetLength());
    int32_t x = TextOriginX();
    int32_t i = 0;
    while (i < length) {
        const int32_t w = Measure(i, 1);
        if (x + w / 2 >= point.x) {
            break;
        }
        x += w;
        ++i;
    }
    return i;
}

// Finds the character under the point rather than a gap, so with the same widths 14 and 16 both
// give 1. The result stops at the last character, and an empty text gives 0.
int32_t ZTextEditor::CharIndexAtX(const XPoint &point) {
    const auto length = static_cast<int32_t>(text_.GetLength());
    int32_t x = TextOriginX();
    int32_t i = 0;
    while (i < length - 1) {
        const int32_t w = Measure(i, 1);
        if (x + w >= point.x) {
            break;
        }
        x += w;
        ++i;
    }
    return i;
}

bool ZTextEditor::IsAcceptedChar(char c) {
    return std::isprint(static_cast<unsigned char>(c)) != 0;
}

bool ZTextEditor::IsControlKey(uint32_t keyCode) {
    return keyCode == platform::VK_TAB || keyCode == platform::VK_RETURN ||
           keyCode == platform::VK_ESCAPE;
}

int ZTextEditor::EditKeyDown(XEvent *event, bool enabled) {
    // Tab, Return and Escape are handed back as unused, even when the editor is enabled.
    if (IsControlKey(event->GetKeyCode()) || !enabled) {
        return 0;
    }
    if (const int used = KeyDown(event); used != 0) {
        return used;
    }
    const int32_t c = event->GetChar();
    if (!event->IsAltDown() && c != 0 && IsAcceptedChar(static_cast<char>(c))) {
        TypeChar(static_cast<char>(c));
        return 1;
    }
    return 0;
}

int ZTextEditor::KeyDown(XEvent *event) {
    const auto length = static_cast<int32_t>(text_.GetLength());
    switch (event->GetKeyCode()) {
    case platform::VK_BACK:
        // Backspace and Delete join the typing step, so a single undo takes back typed and deleted
        // characters together.
        BeginTyping();
        if (HasSelection()) {
            Clear();
        } else if (selStart_ > 0) {
            InvalidateRange(selStart_ - 1, kToEnd);
            text_.Erase(static_cast<uint32_t>(selStart_ - 1), 1);
            // The assignments run from right to left, so the old selStart_ is read before it is
            // overwritten.
            selStart_ = selEnd_ = anchor_ = selStart_ - 1;
            ScrollBackToTextEnd();
            ShowErasure();
        }
        if (typing_ != nullptr) {
            typing_->TakeAfterState();
        }
        return 1;
    case platform::VK_CLEAR:
        if (HasSelection()) {
            SendEditCommand(kEditClearCommand);
        }
        return 1;
    case platform::VK_END:
        // End and Home only scroll; the caret stays put. Down and Up are the keys that take it to
        // the end or the start.
        ScrollToShow(length - 1);
        return 1;
    case platform::VK_HOME:
        ScrollToShow(0);
        return 1;
    case platform::VK_LEFT:
    case platform::VK_UP:
    case platform::VK_RIGHT:
    case platform::VK_DOWN:
        HandleArrowKey(event);
        return 1;
    case platform::VK_DELETE:
        BeginTyping();
        if (HasSelection()) {
            Clear();
        } else if (selStart_ < length) {
            InvalidateRange(selStart_, kToEnd);
            text_.Erase(static_cast<uint32_t>(selStart_), 1);
            // The caret does not move, so unlike Backspace this needs no scrolling to show it.
            ScrollBackToTextEnd();
            TextChanged();
        }
        if (typing_ != nullptr) {
            typing_->TakeAfterState();
        }
        return 1;
    default:
        return 0;
    }
}

void ZTextEditor::HandleArrowKey(XEvent *event) {
    const uint32_t key = event->GetKeyCode();
    const auto length = static_cast<int32_t>(text_.GetLength());
    const bool byWord = event->IsControlDown() &&
                        (key == platform::VK_LEFT || key == platform::VK_RIGHT) && length > 0;
    const bool extend = event->IsShiftDown();
    const bool backward = key == platform::VK_LEFT || key == platform::VK_UP;
    int32_t s = selStart_;
    int32_t e = selEnd_;
    int32_t a = anchor_;
    // With no fixed end yet, the direction picks one: moving backward holds the right end, moving
    // forward the left.
    if (a == -1) {
        a = backward ? e : s;
    }
    if (extend) {
        if (key == platform::VK_LEFT) {
            // The selection lies before the anchor, or is empty, so its left end moves; otherwise
            // the right end moves and the selection shrinks.
            if (s < a || s == e) {
                s = byWord && s > 0 ? PreviousWordStart(s - 1) : std::max(s - 1, 0);
            } else if (byWord && e > 0) {
                const int32_t moved = PreviousWordStart(e - 1);
                // A word jump can pass the anchor, and the selection then flips to its other side.
                // In "one two three" with 5 to 6 selected from anchor 5, the jump reaches 4 and
                // the result is 4 to 5. Moving right mirrors this.
                if (moved < s) {
                    s = moved;
                    e = a;
                } else {
                    e = moved;
                }
            } else {
                e = std::max(e - 1, 0);
            }
        } else if (key == platform::VK_RIGHT) {
            if (a < e || s == e) {
                e = byWord && e < length ? NextWordStart(e) : std::min(e + 1, length);
            } else if (byWord && s < length) {
                const int32_t moved = NextWordStart(s);
                if (moved > e) {
                    e = moved;
                    s = a;
                } else {
                    s = moved;
                }
            } else {
                s = std::min(s + 1, length);
            }
        } else if (key == platform::VK_UP) {
            s = 0;
            e = a;
        } else {
            e = length;
            s = a;
        }
    } else {
        int32_t c = 0;
        if (key == platform::VK_LEFT) {
            // Without Shift the caret leaves from the selection's edge and still takes a step:
            // with 3 to 6 selected, Left goes to 2 and Right to 7.
            c = byWord && s > 0 ? PreviousWordStart(s - 1) : std::max(s - 1, 0);
        } else if (key == platform::VK_RIGHT) {
            c = byWord && e < length ? NextWordStart(e) : std::min(e + 1, length);
        } else if (key == platform::VK_DOWN) {
            c = length;
        }
        s = e = a = c;
    }
    if (s == selStart_ && e == selEnd_) {
        return;
    }
    SetSelection(s, e, true);
    // SetSelection has just set this to -1 for a real selection; putting it back lets the next
    // Shift+arrow continue from the same fixed end.
    anchor_ = a;
    ScrollToShow(backward ? selStart_ : std::max(selEnd_ - 1, 0));
    if (!HasSelection()) {
        ShowMovedCaret();
    }
}

int ZTextEditor::HandleEditCommand(int32_t command) {
    switch (command) {
    case kEditClearCommand:
        // Clear also serves Backspace and Delete inside a typing step and so does not end the step
        // itself, as Copy and Paste do.
        typing_ = nullptr;
        (new ZEditCommand(this, &ZTextEditor::Clear))->Post();
        return 1;
    case kEditCopyCommand:
        (new ZEditCommand(this, &ZTextEditor::Copy))->Post();
        return 1;
    case kEditCutCommand:
        (new ZEditCommand(this, &ZTextEditor::Cut))->Post();
        return 1;
    case kEditPasteCommand:
        (new ZEditCommand(this, &ZTextEditor::Paste))->Post();
        return 1;
    case kEditSelectAllCommand:
        // SetSelection clamps the maximum length to the real one. Only the selection changes, so
        // no command is posted for undo.
        SetSelection(0, maxLength_, true);
        return 1;
    default:
        return 0;
    }
}

void ZTextEditor::SetupEditCommands() {
    const int32_t selected = HasSelection() ? 1 : 0;
    XMenu::EnableItem(kEditCutCommand, selected);
    XMenu::EnableItem(kEditCopyCommand, selected);
    XMenu::EnableItem(kEditClearCommand, selected);
    XMenu::EnableItem(kEditPasteCommand, clipboard_.text.IsEmpty() ? 0 : 1);
    XMenu::EnableItem(kEditSelectAllCommand, 1);
}

// Starts a mouse selection and hands back the anchor that TrackDrag is to be given. When
// extending, the end away from the press stays: with 3 to 6 selected, a press at 1 gives 1 to 6
// and one at 9 gives 3 to 9.
void ZTextEditor::TrackPress(const XPoint &point, bool extend, int32_t &anchor) {
    const int32_t p = CaretIndexAtX(point);
    if (extend) {
        anchor = p < selStart_ ? selEnd_ : selStart_;
    } else {
        anchor = p;
    }
    SetSelection(std::min(anchor, p), std::max(anchor, p), true);
}

void ZTextEditor::TrackDrag(const XPoint &point, bool byWord, int32_t anchor) {
    const int32_t c = CharIndexAtX(point);
    const int32_t p = CaretIndexAtX(point);
    // Both positions are worked out before this, since scrolling moves the text under the point.
    ScrollToShow(c);
    if (anchor < p) {
        // By word, both ends widen to whole words: in "one two three", dragging from 5 to 9
        // selects 4 to 13.
        SetSelection(byWord ? PreviousWordStart(anchor) : anchor, byWord ? NextWordStart(p) : p,
                     true);
    } else {
        SetSelection(byWord ? PreviousWordStart(p) : p, byWord ? NextWordStart(anchor) : anchor,
                     true);
    }
}

void ZTextEditor::TrackRelease() {
    // A selection made with the mouse keeps no fixed end, so the next Shift+arrow chooses one by
    // its direction.
    anchor_ = HasSelection() ? -1 : selStart_;
}

bool ZTextEditor::TrackDragStep(const XPoint &point, const XRect &bounds, bool byWord,
                                int32_t anchor, uint32_t &lastUpdate) {
    const uint32_t now = platform::TickCount();
    // Inside the bounds each call follows the mouse at once; outside, steps wait until more than
    // 200 ms have passed, which sets the scrolling speed. The unsigned difference stays right when
    // the tick count wraps.
    if (!bounds.Contains(point) && now - lastUpdate <= kDragScrollMs) {
        return false;
    }
    TrackDrag(point, byWord, anchor);
    lastUpdate = now;
    return true;
}
