// CTextBoxInput: what a box does with a press and a key: focus, caret placement, selection
// tracking, hyperlinks, caret moves, scrolling keys, editing and the clipboard.

#include "text/CTextBoxInput.h"

#include "framework/core/XEvent.h"
#include "platform/Messages.h"
#include "text/CTextBox.h"
#include "text/CTextBoxTrackers.h"
#include "text/CTextFont.h"
#include "text/CTextHyperLinkTracker.h"
#include "text/CTextLayerPane.h"
#include "text/CTextSelection.h"
#include "text/EmbedList.h"
#include "text/EmbedRef.h"

#include <algorithm>

CTextBoxInput::CTextBoxInput(CTextBox &box) : box_(box) {}

// Returns true when the press was used. The group becomes active before the tests below, so even a
// press that is then refused brings the box's group forward.
bool CTextBoxInput::HandleMouseDown(const XEvent &event) {
    if (box_.group_ != nullptr) {
        if (CTextLayerPane *pane = GetCurrentPane()) {
            pane->SetActiveGroup(box_.group_);
        }
        if (box_.editable_ != 0) {
            box_.SetActive(true);
        }
    }
    const EmbedList *embeds = box_.text_.GetEmbedList();
    // A box that cannot be selected or edited and holds no objects has nothing to react with.
    if (box_.selectable_ == 0 && box_.editable_ == 0 && !box_.embeds_.HasFloating() &&
        (embeds == nullptr || embeds->GetCount() == 0)) {
        return false;
    }
    const XPoint point = event.GetWhere() - box_.bounds_.TopLeft();
    if (embeds != nullptr) {
        XEvent local = event;
        // The objects are tested in box coordinates, so they get a copy of the event and the
        // original stays as it was.
        local.SetWhere(point);
        for (CLink *link = embeds->GetHead(); link != nullptr; link = link->GetNext()) {
            if (static_cast<EmbedRef *>(link)->HandleMouseDown(local) != 0) {
                return true;
            }
        }
    }
    // Tested only after the objects, which may therefore take a press outside the text rectangle.
    if (!box_.textRect_.Contains(point)) {
        return false;
    }
    int32_t hit = 0;
    const int32_t index = box_.CharIndexAtPoint(point, hit);
    if (hit != 0) {
        if (EmbedRef *link = CTextBoxEmbeds::FindLinkAt(box_.text_.GetEmbedList(), index)) {
            // Made, it is the current tracker; the dispatching pane begins it with this press.
            new CTextHyperLinkTracker(&box_, link);
            // Returns before the selection is touched, so pressing a link leaves the caret and the
            // selected range alone.
            return true;
        }
    }
    // The highlight is cleared while the selection still has its old range; only then is the caret
    // moved and the range collapsed onto it.
    box_.selection_->ClearHighlight(false);
    box_.selection_->SetCaret(index);
    box_.selection_->Collapse();
    if (box_.editable_ != 0) {
        box_.UpdateCaret(true);
        // Made, it is the current tracker; the dispatching pane begins it with this press.
        new CTextSelectionTracker(event, box_.selection_.get(), &box_);
    }
    return true;
}

// With a selection, an arrow key only collapses it: left and up to its start, right and down to
// its end. With 3 to 8 selected, left puts the caret at 3, not 2. Without one, left and right step
// by a character within the text, and up and down go by lines.
void CTextBoxInput::MoveCaretBy(int32_t key) {
    const bool selected = box_.selection_->IsNonEmpty();
    int32_t caret = box_.selection_->GetCaret();
    if (selected && (key == platform::VK_LEFT || key == platform::VK_UP)) {
        caret = box_.selection_->GetStart();
        box_.selection_->ClearHighlight(false);
        box_.selection_->SetCaret(caret);
        box_.selection_->Collapse();
        box_.ShowCaret();
    } else if (selected && (key == platform::VK_RIGHT || key == platform::VK_DOWN)) {
        caret = box_.selection_->GetEnd();
        box_.selection_->ClearHighlight(false);
        box_.selection_->SetCaret(caret);
        box_.selection_->Collapse();
        box_.ShowCaret();
    } else if (key == platform::VK_LEFT) {
        caret = std::max(caret - 1, 0);
    } else if (key == platform::VK_RIGHT) {
        caret = std::min(caret + 1, box_.text_.GetLength());
    } else {
        const int32_t line = box_.GetCaretLine(false);
        const int32_t count = box_.lines_.GetCount();
        // Down on the last line does nothing, nor does either key when the caret has no line. Up
        // on the first line stays on it, since the target is clamped to 0.
        if (line >= 0 && !(key == platform::VK_DOWN && line == count - 1)) {
            const int32_t kept = box_.caretColumn_;
            const int32_t target =
                std::clamp(line + (key == platform::VK_DOWN ? 1 : -1), 0, count - 1);
            const CTextLineDesc &to = *box_.lines_.GetLine(target);
            const int32_t column = std::clamp(kept, 0, std::max(to.count - 1, 0));
            box_.SetCaretPosition(to.firstIndex + column);
            // Restored after the caret is placed, so a short line does not lose the column. With a
            // column of 12, a line of 5 characters puts the caret at its offset 4, and a following
            // line of 20 at 12 again.
            box_.caretColumn_ = kept;
            box_.ScrollToLine(box_.GetCaretLine(false));
        }
        return;
    }
    box_.SetCaretPosition(caret);
    box_.ScrollToLine(box_.GetCaretLine(false));
}

// Returns 1 for a key the box has used, even if it changed nothing, such as an arrow at the end of
// the text, and 0 for one left to others.
int CTextBoxInput::HandleKey(const XEvent &event, bool update, bool armed) {
    if (box_.editable_ == 0) {
        return 0;
    }
    const uint32_t key = event.GetKeyCode();
    const bool control = event.IsControlDown() || event.controlState != 0;
    // Tab is left to others unless this box inserts it.
    if (key == platform::VK_TAB && box_.tabHandling_ != CTextBox::kTabInserts) {
        return 0;
    }
    CTextLayerPane *pane = GetCurrentPane();
    if (control) {
        const bool selected = box_.selection_->IsNonEmpty();
        switch (key) {
        case 'X':
        case 'C':
            if (selected && pane != nullptr) {
                pane->GetText().Assign(box_.text_, box_.selection_->GetStart(),
                                       box_.selection_->GetLength());
            }
            if (selected && key == 'X') {
                box_.selection_->DeleteSelection(update);
            }
            return 1;
        case 'V': {
            if (selected) {
                box_.selection_->DeleteSelection(false);
            }
            const int32_t caret = box_.selection_->GetCaret();
            if (pane != nullptr && pane->GetText().GetLength() > 0) {
                // A copy of the pane's text, which is also the clipboard that cut and copy write
                // to.
                const CTextBuffer clip(pane->GetText());
                box_.text_.Insert(clip, caret);
                // The caret is moved before the reflow and placed again after it, when the lines
                // match the new text. Pasting 3 characters at 5 leaves it at 8.
                box_.selection_->SetCaret(caret + clip.GetLength());
                box_.Reflow(nullptr, update);
                box_.SetCaretPosition(caret + clip.GetLength());
            }
            return 1;
        }
        case 'A':
            box_.selection_->SetRange(0, box_.text_.GetLength());
            return 1;
        default:
            break;
        }
    }
    // Control with a key not handled above gets here too, so control with an arrow moves like the
    // arrow alone.
    switch (key) {
    case platform::VK_LEFT:
    case platform::VK_RIGHT:
    case platform::VK_UP:
    case platform::VK_DOWN:
        MoveCaretBy(static_cast<int32_t>(key));
        return 1;
    case platform::VK_PRIOR:
        box_.PageUp();
        return 1;
    case platform::VK_NEXT:
        box_.PageDown();
        return 1;
    case platform::VK_END:
        box_.ScrollToBottom();
        return 1;
    case platform::VK_HOME:
        box_.ScrollToTop();
        return 1;
    default:
        break;
    }

    // What the key puts in: a key that puts in nothing leaves the selection alone.
    const auto c = static_cast<uint8_t>(event.GetChar() & 0xFF);
    char insert = 0;
    bool acts = false;
    if (key == platform::VK_BACK || key == platform::VK_DELETE) {
        acts = true;
    } else if (key == platform::VK_TAB) {
        insert = '\t';
    } else if (key == platform::VK_RETURN) {
        // A line break is stored as a carriage return.
        insert = '\r';
    } else if (!control && c != 0 && box_.font_ != nullptr && box_.font_->HasGlyph(c)) {
        // Only characters the font can draw are typed, and none while control is down.
        insert = static_cast<char>(c);
    }
    if (!acts && insert == 0) {
        return 0;
    }
    // Remembered before the deletion, because backspace and delete must then remove the selection
    // only and not a neighbouring character as well.
    const bool selected = box_.selection_->IsNonEmpty();
    if (selected) {
        box_.selection_->DeleteSelection(false);
    }
    // Lives until the return, so its destructor runs after the text and the caret have been
    // changed.
    CTextBoxUpdater updater(&box_, &box_.textRect_, update, armed);
    int32_t caret = box_.selection_->GetCaret();
    if (key == platform::VK_BACK) {
        if (!selected && caret > 0) {
            --caret;
            // The caret stands between characters: from 5, backspace removes the character at 4
            // and leaves the caret there. At 0 there is nothing to remove.
            box_.text_.Delete(caret);
            box_.selection_->SetCaret(caret);
        }
    } else if (key == platform::VK_DELETE) {
        // Removes the character after the caret, which stays where it is; at the end of the text
        // nothing happens, yet the key counts as used.
        if (!selected && caret < box_.text_.GetLength()) {
            box_.text_.Delete(caret);
        }
    } else {
        box_.text_.Insert(CTextBuffer(insert), caret);
        box_.selection_->SetCaret(caret + 1);
    }
    box_.selection_->Collapse();
    return 1;
}
