// The caret half of CTextBox: where the caret stands, which character a point falls on, the
// keyboard focus, and the sprite overrides that carry the caret along. Presses and keys go to
// CTextBoxInput.

#include "framework/display/XAnimationLayer.h"
#include "text/CCursor.h"
#include "text/CTextBox.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextBoxInput.h"
#include "text/CTextCharMap.h"
#include "text/CTextFont.h"
#include "text/CTextFontSpacingSaver.h"
#include "text/CTextLayerPane.h"
#include "text/CTextLayout.h"
#include "text/CTextSelection.h"
#include "text/EmbedList.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"

#include <algorithm>

// ---- Caret ----

int32_t CTextBox::GetCaretPosition() const {
    return selection_->GetCaret();
}

int32_t CTextBox::SetCaretPosition(int32_t index) {
    // An index outside the text is pulled to its nearest end, and the caller gets back the index
    // really used.
    index = std::clamp(index, 0, text_.GetLength());
    selection_->SetCaret(index);
    UpdateCaret(false);
    return index;
}

void CTextBox::ShowCaret() {
    // The flag must be set before UpdateCaret below, which returns at once while it is 0.
    caretShown_ = 1;
    // Only the focused box blinks; the others keep the flag for when they are focused.
    if (caret_ && focused_ != 0 && editable_ != 0) {
        caret_->StartBlinking();
    }
    UpdateCaret(false);
}

void CTextBox::HideCaret() {
    if (caret_) {
        caret_->StopBlinking();
    }
    // With the flag at 0, a later UpdateCaret, after a layout for instance, does not bring the
    // caret back.
    caretShown_ = 0;
}

int32_t CTextBox::GetCaretLine(bool preferClickedLine) const {
    const int32_t count = lines_.GetCount();
    if (count == 0) {
        return -1;
    }
    const int32_t index = std::min(selection_->GetCaret(), text_.GetLength());
    int32_t chosen = -1;
    int32_t number = 0;
    for (const CTextLineDesc *line = lines_.First(); line != nullptr;
         line = CTextLineDescList::Next(line), ++number) {
        bool holds = index >= line->firstIndex && index <= line->End();
        if (holds && index == line->End() && line->count > 0) {
            const char last = text_.GetAt(line->End() - 1);
            if (last == '\r') {
                // The place after a return is never on the return's own line, even when that line
                // is the last.
                holds = false;
            } else if (last == ' ') {
                if (preferClickedLine && number + 1 == clickLine_) {
                    return number; // the clicked line keeps it, before the next line can
                }
                // A trailing space gives its end up to the next line, except on the last line,
                // which has none after it.
                holds = number == count - 1;
            }
        }
        if (holds) {
            chosen = number;
        } else if (chosen >= 0) {
            // Lines follow the text in order, so once the run of holding lines ends no later one
            // can hold the index.
            break;
        }
    }
    // When no line holds the index, as when the caret lies in text past the last line laid out,
    // the last line takes it.
    return chosen >= 0 ? chosen : count - 1;
}

void CTextBox::UpdateCaret(bool preferClickedLine) {
    if (editable_ == 0 || focused_ == 0 || caretShown_ == 0 || font_ == nullptr) {
        return;
    }
    const int32_t length = text_.GetLength();
    // The text may have become shorter since the caret was set, so the caret is brought back to
    // its end and the clicked line to the last one.
    if (selection_->GetCaret() > length) {
        selection_->SetCaret(length);
        clickLine_ = std::max(lines_.GetCount(), 1);
    }
    const int32_t lineIndex = GetCaretLine(preferClickedLine);
    if (lineIndex < 0) {
        return;
    }
    const CTextLineDesc &line = *lines_.GetLine(lineIndex);
    const int32_t index = selection_->GetCaret();
    caretColumn_ = index - line.firstIndex;
    // A line lower than the box's font still gets a caret of the font's full height.
    const int32_t height = std::max<int32_t>(line.displayRect.Height(), font_->GetLineHeight());
    const int32_t top = bounds_.top + line.displayRect.top;
    const int32_t before = std::clamp(index - line.firstIndex, 0, line.count);
    int32_t x = CTextLayout(*this).OffsetOf(line, before);
    // With wide spacing the caret moves half the spacing to the right, so it stands off the
    // character before it: a spacing of 5 adds 2 pixels. At either end of the line it is not
    // moved.
    if (charSpacing_ > 2 && index != line.firstIndex && index != line.End()) {
        x += charSpacing_ / 2;
    }
    x += bounds_.left + line.x;
    // The caret is one pixel wide, so its last place is right - 1. The inner max keeps the upper
    // limit from falling below the lower one in an empty text rectangle, which std::clamp does not
    // allow.
    x = std::clamp(x, bounds_.left + textRect_.left,
                   std::max(bounds_.left + textRect_.left, bounds_.left + textRect_.right - 1));
    if (autoCaretColour_ != 0) {
        caretColour_ = GetAutoCaretColour();
    }
    // The caret is made on first need, at the box's order; later calls resize and move the same
    // one.
    if (!caret_) {
        caret_ = std::make_unique<CCursor>(XRect(x, top, x + 1, top + height), caretColour_);
        caret_->SetOrder(GetOrder());
        RaiseCaret();
    } else {
        caret_->SetSize(XPoint(1, height));
    }
    caret_->SetColour(caretColour_);
    caret_->MoveTo(XPoint(x, top));
    caret_->Show();
    // Scheduling again from now gives a caret that has just moved a full blink period before its
    // next change.
    if (caret_->IsActive()) {
        caret_->ScheduleIn(CCursor::kBlinkMs);
    }
}

void CTextBox::SetCaretColour(uint8_t colour) {
    if (!caret_) {
        return;
    }
    // Were the flag left set, the next UpdateCaret would put the automatic colour back.
    autoCaretColour_ = 0;
    caretColour_ = colour;
    caret_->SetColour(colour);
}

uint8_t CTextBox::GetAutoCaretColour() const {
    if (font_ == nullptr) {
        return 0;
    }
    // The caret takes the font's ink colour, passed through the box's character map when that has
    // entries.
    uint8_t colour = font_->GetInkColor();
    if (charMap_ && !charMap_->IsEmpty()) {
        charMap_->Lookup(colour, colour);
    }
    return colour;
}

// Looks first for a line whose rectangle contains the point, and only that sets hit. Otherwise the
// first line whose bottom is at or below the point takes it, with x pulled into the line, and a
// point below every line gives the end of the text. Each path also sets clickLine_, counted from
// 1, which GetCaretLine compares with its own count from 0 plus 1.
int32_t CTextBox::CharIndexAtPoint(const XPoint &point, int32_t &hit) {
    hit = 0;
    const int32_t count = lines_.GetCount();
    if (count == 0 || font_ == nullptr) {
        clickLine_ = 1;
        return 0;
    }
    const CTextLayout layout(*this);
    const auto indexIn = [&](const CTextLineDesc &line, int32_t x) {
        int32_t at = layout.IndexAt(line, x - line.displayRect.left);
        // A point right of a line's return stays on that line.
        if (line.count > 0 && at >= line.count && text_.GetAt(line.End() - 1) == '\r') {
            // For "abc" and a return, count is 4 and a point far right gives 3, before the return;
            // 4 would already be the next line's first index.
            at = line.count - 1;
        }
        return line.firstIndex + std::clamp(at, 0, line.count);
    };
    int32_t number = 1;
    for (const CTextLineDesc *line = lines_.First(); line != nullptr;
         line = CTextLineDescList::Next(line), ++number) {
        if (line->displayRect.Contains(point)) {
            clickLine_ = number;
            hit = 1;
            return indexIn(*line, point.x);
        }
    }
    number = 1;
    for (const CTextLineDesc *line = lines_.First(); line != nullptr;
         line = CTextLineDescList::Next(line), ++number) {
        if (line->displayRect.bottom >= point.y) {
            clickLine_ = number;
            const int32_t x = std::clamp(point.x, line->displayRect.left,
                                         std::max(line->displayRect.left, line->displayRect.right));
            return indexIn(*line, x);
        }
    }
    clickLine_ = std::max(count, 1);
    return text_.GetLength();
}

// ---- Focus ----

void CTextBox::Activate() {
    if (focused_ != 0) {
        return;
    }
    // Set before ShowCaret, which neither blinks nor places the caret of an unfocused box.
    focused_ = 1;
    // A box shows either its selection or its caret, so with a selection the highlight is drawn
    // and the caret stays hidden.
    if (selection_->IsNonEmpty()) {
        selection_->DrawHighlight();
        HideCaret();
        return;
    }
    ShowCaret();
}

void CTextBox::Deactivate() {
    if (focused_ == 0) {
        return;
    }
    focused_ = 0;
    selection_->ClearHighlight(true);
    HideCaret();
}

void CTextBox::SetActive(bool active) {
    if (active) {
        // The box is already marked focused when the group hears of it, so another Activate from
        // there returns at once.
        Activate();
        if (group_ != nullptr) {
            group_->Focus(this);
        }
    } else {
        Deactivate();
    }
}

// ---- Presses and keys ----

bool CTextBox::HandleMouseDown(const XEvent &event) {
    // The input object lives for this one event, so whatever must last until the next is kept
    // outside it.
    return CTextBoxInput(*this).HandleMouseDown(event);
}

int CTextBox::HandleKey(const XEvent &event, bool update, bool armed) {
    return CTextBoxInput(*this).HandleKey(event, update, armed);
}

int CTextBox::HandleKeyEvent(const XEvent &event) {
    return HandleKey(event, true, true);
}

// ---- Sprite-animation overrides ----

void CTextBox::SetVisible(bool visible) {
    if (visible) {
        ShowCaret();
    } else {
        HideCaret();
    }
    CTextSpriteAnimation::SetVisible(visible);
    ShowAnimatedEmbeds(visible);
}

void CTextBox::MoveTo(const XPoint &point) {
    if (point == bounds_.TopLeft()) {
        return;
    }
    // Taken before the base class moves the box; afterwards the difference would be zero and the
    // caret would stay behind.
    const XPoint delta = point - bounds_.TopLeft();
    CTextSpriteAnimation::MoveTo(point);
    if (editable_ != 0 && caret_) {
        caret_->OffsetBy(delta.x, delta.y);
    }
    RefreshAnimatedEmbeds();
}

void CTextBox::SetOrder(int32_t order) {
    CTextSpriteAnimation::SetOrder(order);
    SetEmbedOrder(order);
    if (caret_) {
        // The caret gets the box's order and is then raised, the same two steps as when
        // UpdateCaret makes it.
        caret_->SetOrder(order);
        RaiseCaret();
    }
}

void CTextBox::RaiseToFront() {
    if (layer_ != nullptr) {
        layer_->BringToFront(this);
    }
    // The order is read only after BringToFront, which may have changed it, so the objects follow
    // the box's present order.
    SetEmbedOrder(GetOrder());
    RefreshAnimatedEmbeds();
    if (caret_) {
        RaiseCaret();
        caret_->Invalidate(false);
    }
    Invalidate(true);
}
