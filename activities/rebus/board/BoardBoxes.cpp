/*
 * Keeps a board's word boxes in a list where the index is the slot, and keeps the word group's own
 * list and focus in step with it. Boxes come in through appending, placing or reading a board
 * stream, and each path makes sure that the box knows the word group. Reading empties the board,
 * sets the answer line, makes the word group the pane's active one, takes in the records and then
 * focuses the first box. The answer line and the word group must be set before content is asked
 * for or a stream is read or written.
 */
#include "activities/rebus/board/BoardBoxes.h"

#include "activities/rebus/board/RestrainedTextBox.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/words/WordBox.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "game/ShowAlert.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextBuffer.h"
#include "text/CTextLayerPane.h"

#include <algorithm>
#include <utility>

namespace {

// Without a pane, or without its text pane, the group can still be activated; it is just not made
// the pane's active one.
void MakeGroupActive(MRebusPane *rebusPane, CTextBoxGroup *group, bool activate) {
    if (group == nullptr) {
        return;
    }
    if (CTextLayerPane *pane = rebusPane != nullptr ? rebusPane->GetTextPane() : nullptr) {
        pane->SetActiveGroup(group);
    }
    if (activate) {
        group->Activate();
    }
}

void LayOut(CTextBox &box) {
    box.Reflow(nullptr, false);
}

} // namespace

BoardBoxes::BoardBoxes(MWordBoxBoard &board, XAnimationLayer *layer, int32_t mode, MRebusPane *pane)
    : board_(board), layer_(layer), mode_(mode), pane_(pane) {}

BoardBoxes::~BoardBoxes() {
    // A vector promises no order when it destroys its elements, so the boxes are taken out here,
    // the last first.
    DeleteBoxes();
}

void BoardBoxes::SetAnswerLine(std::unique_ptr<RestrainedTextBox> line) {
    // The line held before is destroyed by this assignment, so pointers got from GetAnswerLine
    // earlier go stale.
    answerLine_ = std::move(line);
}

void BoardBoxes::SetWordGroup(std::unique_ptr<CTextBoxGroup> group) {
    wordGroup_ = std::move(group);
}

// ---- The boxes ----

WordBox *BoardBoxes::GetBoxAt(int32_t index) const {
    // FindBox's -1 for a box that is not on the board therefore gives null here.
    if (index < 0 || index >= GetBoxCount()) {
        return nullptr;
    }
    return boxes_[static_cast<size_t>(index)].get();
}

int32_t BoardBoxes::FindBox(const WordBox *box) const {
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i].get() == box) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

WordBox *BoardBoxes::GetCurrentBox() const {
    const MTextBoxFocus *current = wordGroup_ != nullptr ? wordGroup_->GetCurrentBox() : nullptr;
    if (current == nullptr) {
        return nullptr;
    }
    for (const auto &box : boxes_) {
        // Compared as the focus base, which is the type the group hands out. A current box that is
        // not in the list gives null.
        if (static_cast<const MTextBoxFocus *>(box.get()) == current) {
            return box.get();
        }
    }
    return nullptr;
}

bool BoardBoxes::HasContent() const {
    // Text in the answer line is enough: a board whose boxes are all empty still has content then.
    if (answerLine_->GetText().GetLength() != 0) {
        return true;
    }
    if (WordBox *current = GetCurrentBox(); current != nullptr && current->HasContent()) {
        return true;
    }
    return std::any_of(boxes_.begin(), boxes_.end(),
                       [](const auto &box) { return box->HasContent(); });
}

bool BoardBoxes::HasCompleteWord() const {
    return std::any_of(boxes_.begin(), boxes_.end(),
                       [](const auto &box) { return box->IsComplete(); });
}

int32_t BoardBoxes::SetBlockFades(bool fade) {
    for (const auto &box : boxes_) {
        box->SetBlockFade(fade);
    }
    return GetBoxCount();
}

void BoardBoxes::DeleteBoxes() {
    SetBlockFades(false);
    // This is a plain pointer to one of the boxes, so it must be cleared before they are
    // destroyed.
    nextBox_ = nullptr;
    // The last first, so that the group never hands the focus on to a box about to go.
    while (!boxes_.empty()) {
        boxes_.pop_back();
    }
}

// Sets neither position nor cursor regions, so the box must have been made for the slot it gets:
// the list's size before the call.
void BoardBoxes::AppendBox(std::unique_ptr<WordBox> box) {
    JoinWordGroup(*box);
    box->SetActive(false);
    boxes_.push_back(std::move(box));
}

void BoardBoxes::AppendEmptyBox(int32_t slot) {
    AppendBox(std::make_unique<WordBox>(&board_, CTextBuffer(), slot, layer_, IsEditMode(), pane_));
}

void BoardBoxes::PlaceBoxes(std::vector<std::unique_ptr<WordBox>> boxes) {
    for (auto &box : boxes) {
        boxes_.push_back(std::move(box));
    }
    // Runs from index 0 without removing cursor regions first, as MoveBox does, hence the need for
    // an empty board at the start.
    for (size_t i = 0; i < boxes_.size(); ++i) {
        JoinWordGroup(*boxes_[i]);
        boxes_[i]->SetPosition(static_cast<int32_t>(i), true);
        boxes_[i]->AddCursorRegions();
    }
}

void BoardBoxes::JoinWordGroup(WordBox &box) {
    // A box joins the pane's active group when it is made, which is the word group whenever
    // the board makes boxes; without a pane it joins here, so that the group never lists a box
    // that does not know it (and would not leave the list when deleted).
    if (box.GetGroup() != wordGroup_.get()) {
        box.SetGroup(wordGroup_.get());
    }
}

// The box ends up at index `to` and those between shift by one: with A B C D, moving 0 to 2 gives
// B C A D, and moving 3 to 1 gives A D B C.
void BoardBoxes::MoveBox(int32_t from, int32_t to) {
    const int32_t count = GetBoxCount();
    if (from < 0 || from >= count || to < 0 || to >= count) {
        return;
    }
    // The order stays, but the box is set back on its slot and its cursor regions are made anew.
    if (from == to) {
        WordBox *box = boxes_[static_cast<size_t>(to)].get();
        box->RemoveCursorRegions();
        box->SetPosition(to, true);
        box->AddCursorRegions();
        return;
    }
    CTextBoxList &list = wordGroup_->GetBoxes();
    // The group's indexes are looked up on their own, since its list need not match the slots, and
    // before the move below, which empties the pointer at `from`.
    const int32_t groupFrom = list.IndexOf(boxes_[static_cast<size_t>(from)].get());
    const int32_t groupTo = list.IndexOf(boxes_[static_cast<size_t>(to)].get());
    if (groupFrom >= 0 && groupTo >= 0) {
        list.Move(groupFrom, groupTo);
    }
    auto moving = std::move(boxes_[static_cast<size_t>(from)]);
    // Erases only the emptied pointer. The list is now one shorter, so `to` may equal its size,
    // which inserts at the end.
    boxes_.erase(boxes_.begin() + from);
    boxes_.insert(boxes_.begin() + to, std::move(moving));
    // The regions of all boxes go before any box changes place, and are added again once each has
    // its new slot.
    for (const auto &box : boxes_) {
        box->RemoveCursorRegions();
    }
    for (size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i]->SetPosition(static_cast<int32_t>(i), true);
        boxes_[i]->AddCursorRegions();
    }
}

// ---- Focus ----

void BoardBoxes::FocusBox(WordBox *box) {
    if (box == nullptr) {
        return;
    }
    if (wordGroup_->GetCurrentBox() == box) {
        // A box is its group's current one from the moment it is made, but made inactive when
        // appended: the group alone would leave it so, its strip closed.
        box->SetActive(true);
    } else {
        wordGroup_->Focus(box);
    }
    ActivateWordGroup();
}

void BoardBoxes::FocusBoxAt(int32_t index) {
    if (WordBox *box = GetBoxAt(index)) {
        FocusBox(box);
    }
}

void BoardBoxes::FocusBoxWithFade(WordBox *box) {
    // Set on every box, since a change of focus can touch the box that loses it as well as the one
    // that gains it. Afterwards the flag is false whatever it was before.
    SetBlockFades(true);
    FocusBox(box);
    SetBlockFades(false);
}

void BoardBoxes::ActivateGroup(CTextBoxGroup *group, bool activate) const {
    MakeGroupActive(pane_, group, activate);
}

void BoardBoxes::ActivateWordGroup() const {
    MakeGroupActive(pane_, wordGroup_.get(), true);
}

// ---- The board stream ----

void BoardBoxes::SetAnswerText(const CTextBuffer &text) {
    answerLine_->SetText(text);
    LayOut(*answerLine_);
    // The caret index is the text's length, so for a three-letter answer it is 3, after the last
    // letter.
    answerLine_->SetCaretPosition(text.GetLength());
    LayOut(*answerLine_);
}

void BoardBoxes::Read(XInStream &stream) {
    if (stream.ReadLong() != kBoardMagic) {
        ShowTextAlert(2, 1, kNoBoardText);
        return;
    }
    // From here the old boxes are gone: a stream failure further down leaves a partly read board,
    // and a caller who wants the old one back must have kept its state.
    DeleteBoxes();
    XString answer;
    stream >> answer;
    SetAnswerText(CTextBuffer(answer));
    // Must come before the boxes are made, because a new box joins whichever group is active in
    // the pane.
    MakeGroupActive(pane_, wordGroup_.get(), false);
    const int32_t count = stream.ReadLong();
    for (int32_t i = 0; i < count; ++i) {
        // The constructor reads the record, so a box is made even for a record that is dropped;
        // otherwise the next one would start at the wrong place. The slot comes from the boxes
        // kept so far, not from i: in play mode, with the second of three records empty, the third
        // gets slot 1.
        auto box = std::make_unique<WordBox>(&board_, stream,
                                             std::min(GetBoxCount(), WordBox::kOffBoardSlot),
                                             layer_, IsEditMode(), pane_);
        // Records past the eighth slot are read and dropped: the board has eight slots.
        const bool keep = GetBoxCount() < kMaxBoxes && (IsEditMode() || box->HasContent());
        if (keep) {
            AppendBox(std::move(box));
        }
    }
    if (IsEditMode()) {
        // Edit mode fills the board up: after five records, slots 5, 6 and 7 get empty boxes.
        for (int32_t slot = GetBoxCount(); slot < kMaxBoxes; ++slot) {
            AppendEmptyBox(slot);
        }
    }
    // Outside edit mode the list can be empty here, when no record had content.
    if (!boxes_.empty()) {
        FocusBoxWithFade(GetBoxAt(0));
    }
}

// The order must match Read. Empty boxes are written and counted too, so an edit board filled up
// by Read gives eight records.
void BoardBoxes::Write(XOutStream &stream) const {
    stream.WriteLong(kBoardMagic);
    stream << answerLine_->GetText().ToXString();
    stream.WriteLong(GetBoxCount());
    for (const auto &box : boxes_) {
        box->WriteTo(stream);
    }
}
