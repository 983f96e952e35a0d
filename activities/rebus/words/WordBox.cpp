/*
 * Runs one word box: a text field for the word with a strip of media (block_) that opens while the
 * box is active. In edit mode the typed text is the word itself and the box can be dragged, while
 * in play the text is compared with answer_ and a wrong word brings hints. Once solved_ is set,
 * the box ignores presses and keys. The cursor regions are found by rectangles worked out from the
 * slot, the text and solved_, so a region has to be removed before any of these change and added
 * again afterwards.
 */
#include "activities/rebus/words/WordBox.h"

#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/problems/RebusWord.h"
#include "activities/rebus/words/MWordBoxBoard.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/media/XFontSpec.h"
#include "framework/media/XSprite.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextFont.h"
#include "text/ModulePalette.h"

#include <algorithm>
#include <array>

namespace {

// Two rows of four slots, numbered from left to right, and a ninth point apart from them for a box
// that is off the board.
constexpr std::array<XPoint, 9> kSlots = {{{176, 58},
                                           {283, 58},
                                           {389, 58},
                                           {496, 58},
                                           {176, 83},
                                           {283, 83},
                                           {389, 83},
                                           {496, 83},
                                           {641, 481}}};

// Lower-cases A-Z only, as the answers are compared.
CTextBuffer Folded(const CTextBuffer &text) {
    CTextBuffer folded(text);
    for (int32_t i = 0; i < folded.GetLength(); ++i) {
        const char c = folded.GetAt(i);
        if (c >= 'A' && c <= 'Z') {
            folded.SetAt(i, static_cast<char>(c - 'A' + 'a'));
        }
    }
    return folded;
}

// The buffer's characters are compared as unsigned, so that codes above 127 can match the key's
// value.
bool Contains(const CTextBuffer &chars, int32_t c) {
    for (int32_t i = 0; i < chars.GetLength(); ++i) {
        if (static_cast<unsigned char>(chars.GetAt(i)) == c) {
            return true;
        }
    }
    return false;
}

} // namespace

// A slot out of range is clamped rather than refused, so -1 gives the first slot.
XPoint WordBox::SlotPoint(int32_t slot) {
    return kSlots.at(static_cast<size_t>(std::clamp(slot, 0, kOffBoardSlot)));
}

// The common part of the other constructors. It neither places the box nor adds cursor regions.
WordBox::WordBox(MWordBoxBoard *board, XAnimationLayer *layer, bool editMode, MRebusPane *pane)
    : CTextBox(XRect(0, 0, 1, 1), 1, CTextBuffer(), kFont, 0, XRect()), board_(board), pane_(pane),
      layer_(layer), editMode_(editMode ? 1 : 0) {
    // A new box starts the board's count of caption hints afresh.
    if (board_ != nullptr) {
        board_->SetCaptionHintCount(0);
    }
    SetFrameSprite(kInactiveFrame);
    // The box starts with the inactive frame but takes its size from the active one, which is
    // loaded here just to be measured.
    XSprite frame(kActiveFrame);
    frame.Preload();
    const XRect frameRect(XPoint(), frame.GetSize());
    SetFrame(frameRect);
    // The text keeps 4 pixels off the frame's sides and top, inside the box.
    SetTextRect(
        XRect(frameRect.left + 4, frameRect.top + 4, frameRect.right - 4, frameRect.bottom));
    SetAlignment(kAlignCentre);
    SetSelectionColor(FindNearestPaletteIndex(0, 204, 255, 9, 247));
    Relayout();
    block_ = std::make_unique<MediaBlock>(layer, editMode, pane);
    allowed_ = CTextBuffer(kAllowedCharsText);
}

// Leaves the box without a place or cursor regions, so the caller still has to call SetPosition
// and then AddCursorRegions.
WordBox::WordBox(MWordBoxBoard *board, const RebusWord &word, XAnimationLayer *layer, bool editMode,
                 MRebusPane *pane)
    : WordBox(board, layer, editMode, pane) {
    answer_ = word.GetAnswer();
    block_->SetFromWord(word);
    trailingMark_ = word.GetTrailingMark();
}

WordBox::WordBox(MWordBoxBoard *board, const CTextBuffer &word, int32_t slot,
                 XAnimationLayer *layer, bool editMode, MRebusPane *pane)
    : WordBox(board, layer, editMode, pane) {
    // The place comes first because the regions are worked out from slot_.
    SetPosition(slot, true);
    AddCursorRegions();
    answer_ = word;
    block_->AddEmptyCells();
}

// Reads what WriteTo writes, in the same order: the word, then the media. The text typed in edit
// mode is what was written, and here it becomes the answer. Outside edit mode it isn't shown.
WordBox::WordBox(MWordBoxBoard *board, XInStream &stream, int32_t slot, XAnimationLayer *layer,
                 bool editMode, MRebusPane *pane)
    : WordBox(board, layer, editMode, pane) {
    SetPosition(slot, true);
    AddCursorRegions();
    XString word;
    stream >> word;
    answer_ = word;
    if (editMode_ != 0) {
        SetText(answer_);
        Relayout();
        CaretToEnd();
        Relayout();
    }
    block_->ReadFrom(stream);
}

WordBox::~WordBox() {
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        XRect hot;
        if (GetHotRect(hot)) {
            regions->RemoveRegion(hot, 0);
        }
        regions->RemoveRegion(SlotRect(), 0);
    }
    hintSprite_.reset();
    block_.reset();
}

// ---- Activation ----

void WordBox::SetActive(bool active) {
    if (board_ != nullptr && board_->IsStopping()) {
        return;
    }
    if (board_ != nullptr && board_->IsEaselOpen()) {
        active = false;
    }
    CTextBox::SetActive(active);
    SetStripActive(active);
    if (solved_ == 0) {
        SetFrameSprite(active ? kActiveFrame : kInactiveFrame);
    }
    Relayout();
    if (active) {
        block_->Open();
    } else {
        block_->Close();
    }
    // The fade is meant for one opening. HandleMouseDown sets it before focusing the box, and it
    // is cleared here once the strip has opened.
    SetBlockFade(false);
}

// Unlike SetActive, this leaves the frame as it is and neither opens nor closes the media strip.
void WordBox::SetAnimationActive(bool active) {
    if (board_ != nullptr && board_->IsEaselOpen()) {
        active = false;
    }
    CTextBox::SetAnimationActive(active);
    SetStripActive(active);
}

void WordBox::SetStripActive(bool active) {
    block_->SetActive(active);
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        XRect hot;
        if (GetHotRect(hot)) {
            regions->EnableRegion(hot, active ? 1 : 0, 0);
        }
        regions->EnableRegion(SlotRect(), active ? 1 : 0, 0);
    }
}

void WordBox::Activate() {
    if (solved_ == 0) {
        CTextBox::Activate();
    }
}

void WordBox::Deactivate() {
    if (solved_ != 0) {
        return;
    }
    CTextBox::Deactivate();
    CaretToEnd();
    Relayout();
}

// ---- Presses and keys ----

bool WordBox::HandleMouseDown(const XEvent &event) {
    XRect bounds;
    GetBounds(bounds);
    if (solved_ != 0 || !bounds.Contains(event.GetWhere())) {
        return false;
    }
    // Set before FocusBox, which activates the box and so opens the strip.
    SetBlockFade(true);
    if (board_ != nullptr) {
        board_->FocusBox(this);
    }
    XRect hot;
    if (GetHotRect(hot) && hot.Contains(event.GetWhere())) {
        return CTextBox::HandleMouseDown(event);
    }
    if (editMode_ != 0 && board_ != nullptr) {
        board_->StartBoxDrag(this, event);
        return true;
    }
    return false;
}

// Returns 0 when the box is solved or the text field didn't take the key. Enter and characters
// that aren't allowed count as taken though they change nothing, the latter with a beep. Keys
// without a character, where c is 0, go on to the text field.
int WordBox::HandleKeyEvent(const XEvent &event) {
    if (solved_ != 0) {
        return 0;
    }
    int taken = 1;
    const int32_t c = event.GetChar();
    if (event.GetKeyCode() == 13 || c == '\r') {
        // The board decides when a word is checked.
    } else if (c != 0 && !Contains(allowed_, c)) {
        XBeep();
    } else {
        // In edit mode the hot rectangle follows the typed line, so the old region must go before
        // the text changes, or it could no longer be found.
        RemoveHotRegion(0);
        const CTextBuffer saved(text_);
        const int32_t caret = GetCaretPosition();
        taken = HandleKey(event, true, true);
        if (taken != 0) {
            // A key that makes the text wider than the box is undone by putting back the text and
            // caret saved before it.
            if (font_ != nullptr && font_->MeasureText(text_, nullptr) > textRect_.Width()) {
                SetText(saved);
                Relayout();
                SetCaretPosition(caret);
            }
            Relayout();
        }
        AddHotRegion();
    }
    if (pane_ != nullptr) {
        pane_->UpdateBoardButtons();
    }
    return taken;
}

// ---- Records and snapshots ----

void WordBox::WriteTo(XOutStream &stream) {
    stream << text_.ToXString();
    block_->WriteTo(stream);
}

// The order is solved, tries, length, characters, then the media. An unsolved "cat" after 2 tries
// gives 0, 2, 3, 99, 97, 116. RestoreState must read in the same order.
void WordBox::SaveState(std::vector<int32_t> &list) const {
    list.push_back(solved_);
    list.push_back(hints_.GetTries());
    list.push_back(text_.GetLength());
    for (int32_t i = 0; i < text_.GetLength(); ++i) {
        list.push_back(static_cast<unsigned char>(text_.GetAt(i)));
    }
    block_->SaveState(list);
}

// Takes its values off the front of the list and leaves the rest for whoever reads next. A list
// that runs out gives zeros, and a negative length counts as zero.
void WordBox::RestoreState(std::vector<int32_t> &list) {
    auto take = [&list]() {
        if (list.empty()) {
            return 0;
        }
        const int32_t value = list.front();
        list.erase(list.begin());
        return value;
    };
    const int32_t solved = take();
    const int32_t tries = take();
    const int32_t length = std::max(0, take());
    CTextBuffer text;
    for (int32_t i = 0; i < length && !list.empty(); ++i) {
        text += static_cast<char>(take());
    }
    SetText(text);
    Relayout();
    CaretToEnd();
    Relayout();
    hints_.SetTries(static_cast<int16_t>(tries));
    block_->RestoreState(list);
    // Solving comes last because it replaces the restored text with the answer. The box stays in
    // its group.
    if (solved != 0) {
        Solve(false);
    }
}

// ---- Placing and cursor regions ----

void WordBox::SetWordText(const CTextBuffer &text) {
    RemoveHotRegion(0);
    SetText(text);
    Relayout();
    CaretToEnd();
    Relayout();
    AddHotRegion();
}

// Doesn't touch the cursor regions. As they are found through slot_, they must be removed before a
// move and added after it.
void WordBox::SetPosition(int32_t slot, bool redraw) {
    SetFrameSprite(GetBackgroundSpriteId() == kInactiveFrame ? kInactiveFrame : kActiveFrame);
    MoveTo(SlotPoint(slot));
    if (redraw) {
        Relayout();
    }
    slot_ = slot;
}

XRect WordBox::SlotRect() {
    const XPoint size = GetSpriteSize();
    return XRect(SlotPoint(slot_), XSize(size.x, size.y));
}

// The area where a press goes to the text: the whole slot in play, but in edit mode the first line
// of text widened by 5 pixels at the sides and 2 above and below. A solved box has none, nor does
// an empty one in edit mode.
bool WordBox::GetHotRect(XRect &rect) {
    if (solved_ != 0 || (editMode_ != 0 && IsTextEmpty())) {
        return false;
    }
    if (editMode_ != 0) {
        const CTextLineDesc *line = GetLines().First();
        if (line == nullptr) {
            return false;
        }
        rect = line->lineRect + SlotPoint(slot_);
        rect.Inflate(5, 2);
        return true;
    }
    rect = SlotRect();
    return true;
}

// In edit mode the drag region covers the whole slot and the text region lies over the typed line.
// In play there is just the text region.
void WordBox::AddCursorRegions() {
    CCursorRegionSet *regions = GetCursorRegionSet();
    if (regions == nullptr) {
        return;
    }
    XRect hot;
    if (GetHotRect(hot)) {
        regions->AddRegion(kTextCursor, hot, 0, 1);
    }
    if (editMode_ != 0) {
        regions->AddRegion(kDragCursor, SlotRect(), 1, 0);
    }
}

void WordBox::RemoveCursorRegions() {
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        XRect hot;
        if (GetHotRect(hot)) {
            regions->RemoveRegion(hot, 0);
        }
        regions->RemoveRegion(SlotRect(), 0);
    }
}

void WordBox::AddHotRegion() {
    CCursorRegionSet *regions = GetCursorRegionSet();
    if (regions == nullptr) {
        return;
    }
    XRect hot;
    if (GetHotRect(hot)) {
        regions->AddRegion(kTextCursor, hot, 1, 1);
    } else {
        // With no area to add, as when the last letter was deleted in edit mode, the cursor is
        // refreshed instead.
        regions->UpdateCursor(0);
    }
}

void WordBox::RemoveHotRegion(int32_t update) {
    CCursorRegionSet *regions = GetCursorRegionSet();
    XRect hot;
    if (regions != nullptr && GetHotRect(hot)) {
        regions->RemoveRegion(hot, update);
    }
}

// ---- Showing ----

void WordBox::Show() {
    SetVisible(true);
    if (board_ != nullptr && board_->IsCurrentBox(this)) {
        block_->Open();
    }
}

void WordBox::Hide() {
    SetVisible(false);
    if (board_ != nullptr && board_->IsCurrentBox(this)) {
        block_->Close();
    }
}

void WordBox::StopMedia() {
    block_->StopAll();
    if (GetNextTime() != kNotScheduled) {
        Stop();
    }
}

void WordBox::ShowHintSprite() {
    if (hintSprite_) {
        return;
    }
    XSprite sprite(kHintSprite);
    sprite.Preload();
    const XSize size = sprite.GetSize();
    const XPoint box = GetSpriteSize();
    const XPoint at = SlotPoint(slot_);
    hintSprite_ = std::make_unique<XSpriteAnimation>(GetLayer() != nullptr ? GetLayer() : layer_);
    // Centres the hint on the box: if the box were 100 wide and the hint 40, it would start 30
    // pixels from the left edge.
    hintSprite_->SetSpriteIDAndMoveTo(
        kHintSprite, XPoint(at.x + (box.x - size.width) / 2, at.y + (box.y - size.height) / 2));
    hintSprite_->SetVisible(true);
}

void WordBox::RemoveHintSprite() {
    hintSprite_.reset();
}

bool WordBox::HasContent() const {
    return !IsTextEmpty() || block_->HasItems();
}

bool WordBox::IsComplete() const {
    return !IsTextEmpty() && block_->HasItems();
}

bool WordBox::IsTextEmpty() const {
    return text_.GetLength() == 0;
}

// Both sides are folded to lower case, so "Cat" matches "cAT".
bool WordBox::MatchesAnswer() const {
    return Folded(answer_).Compare(Folded(text_), 1) == kTextEqual;
}

// Locks the box and replaces the typed text with the answer in its own spelling. On a box already
// solved, it can still leave the group but does nothing else.
void WordBox::Solve(bool leaveGroup) {
    if (solved_ != 0) {
        if (leaveGroup && group_ != nullptr) {
            SetGroup(nullptr);
        }
        return;
    }
    // Must come before solved_ is set, since GetHotRect finds no rectangle for a solved box and
    // the region would stay.
    RemoveHotRegion(1);
    solved_ = 1;
    focused_ = 0;
    if (leaveGroup && group_ != nullptr) {
        SetGroup(nullptr);
    }
    SetFrameSprite(kSolvedFrame);
    SetText(answer_);
    HideCaret();
    Relayout();
}

// The trailing mark is for show and isn't part of answer_. Answer "cat" with mark '!' sets the
// text to "cat!", which MatchesAnswer no longer accepts.
void WordBox::ShowAnswer() {
    CTextBuffer text(answer_);
    if (trailingMark_ != 0) {
        text += trailingMark_;
    }
    SetText(text);
    Relayout();
}

// ---- Checking ----

int32_t WordBox::CheckWord(int32_t boardMode) {
    if (MatchesAnswer()) {
        return 0;
    }
    const int16_t captionHints = board_ != nullptr ? board_->GetCaptionHintCount() : 0;
    const WordHints::Reply reply = hints_.Check(
        Folded(text_), Folded(answer_), boardMode,
        [this]() { return block_->ShowNextCaption() != 0; }, captionHints);
    switch (reply.text) {
    case WordHints::Reply::Text::kCutTyped: {
        Prompt(reply.prompt);
        // Keeps the first letters typed and may add one. With "cart" typed, a count of 2 and 's'
        // added, the text becomes "cas".
        CTextBuffer cut(text_, 0, reply.count);
        if (reply.added != 0) {
            cut += reply.added;
        }
        SetText(cut);
        CaretToEnd();
        Relayout();
        break;
    }
    case WordHints::Reply::Text::kAnswerLetters:
        SetTextToAnswer(reply.count);
        Prompt(reply.prompt);
        break;
    case WordHints::Reply::Text::kKeep:
        Prompt(reply.prompt);
        // The board's count goes up only when a caption really appeared, so other hints don't use
        // up the prompt of the first caption.
        if (reply.captionShown && board_ != nullptr) {
            board_->SetCaptionHintCount(static_cast<int16_t>(captionHints + 1));
        }
        break;
    }
    return 1;
}

void WordBox::AddMedia(MediaPlayer *player) {
    block_->AddMedia(player);
}

void WordBox::SetBlockFade(bool fade) {
    block_->SetFadeOnOpen(fade);
}

// ---- Helpers ----

void WordBox::SetFrameSprite(int32_t id) {
    SetBackgroundSprite(id);
}

void WordBox::Relayout() {
    Reflow(nullptr, false);
}

void WordBox::CaretToEnd() {
    SetCaretPosition(text_.GetLength());
}

void WordBox::SetTextToAnswer(int32_t n) {
    // A count beyond the answer's length gives the whole answer: 5 letters of "cat" is "cat".
    SetText(CTextBuffer(answer_, 0, std::min(n, answer_.GetLength())));
    Relayout();
    CaretToEnd();
}

void WordBox::Prompt(int32_t sequenceId) {
    if (pane_ != nullptr) {
        pane_->PlayPrompt(sequenceId);
    }
}
