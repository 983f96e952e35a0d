/*
 * Keeps a text box's selection and paints it into the box's pixel map. DrawHighlight derives
 * start_ and end_ from the anchor caret_ and the moving end drag_, then paints background, colour
 * and text in that order. The area it covered stays in highlight_, which the next draw or
 * ClearHighlight uses to restore the pixels. SetRange sets both pairs of indices, while TrackTo
 * moves drag_ and lets the drawing work out the range.
 */
#include "text/CTextSelection.h"

#include "framework/core/XEvent.h"
#include "framework/media/XPixelMap.h"
#include "text/CTextBox.h"
#include "text/CTextFont.h"
#include "text/CTextFontSpacingSaver.h"
#include "text/CTextLayout.h"
#include "text/PixMapBitsLock.h"

#include <algorithm>

namespace {

// The first line whose range, its end included, holds the index; null without one.
const CTextLineDesc *LineHolding(const CTextBox &box, int32_t index) {
    for (auto *line = box.GetLines().First(); line != nullptr;
         line = CTextLineDescList::Next(line)) {
        // Both ends count, so where one line's End() equals the next line's firstIndex, the
        // earlier line wins.
        if (index >= line->firstIndex && index <= line->End()) {
            return line;
        }
    }
    // An index that no line holds falls to the last line.
    return box.GetLines().Last();
}

// Left 10 and right 10 become 10 to 11, so an empty line in a selection still shows.
XRect AtLeastOnePixel(XRect rect) {
    if (rect.right <= rect.left) {
        rect.right = rect.left + 1;
    }
    return rect;
}

// An empty rectangle counts as nothing, so its corner cannot stretch the result.
XRect Union(const XRect &a, const XRect &b) {
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    return XRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

} // namespace

CTextSelection::CTextSelection(CTextBox *box) : box_(box) {}

void CTextSelection::SetRange(int32_t start, int32_t end) {
    const int32_t length = box_->GetText().GetLength();
    start = std::clamp(start, 0, length);
    // The lower bound is the clamped start, so a reversed range collapses: 7 to 3 in a text of 10
    // becomes 7 to 7.
    end = std::clamp(end, start, length);
    if (!highlight_.IsEmpty()) {
        ClearHighlight(true);
    }
    start_ = start;
    end_ = end;
    // DrawHighlight recomputes the range from these two, so they must be set before it runs.
    caret_ = start;
    drag_ = end;
    if (end_ != start_) {
        DrawHighlight();
    } else {
        highlight_ = XRect();
    }
    UpdateCaretVisibility();
}

void CTextSelection::DeleteSelection(bool update) {
    // Collapse copies caret_ to both ends, so caret_ moves first: deleting 4 to 9 removes five
    // characters and leaves 4 to 4.
    caret_ = start_;
    box_->GetText().Delete(start_, end_ - start_);
    Collapse();
    box_->SetCaretPosition(caret_);
    box_->Reflow(nullptr, update);
    box_->ShowCaret();
}

bool CTextSelection::IsNonEmpty() {
    const int32_t length = box_->GetText().GetLength();
    if (start_ > length || end_ > length || start_ < 0 || end_ < start_) {
        caret_ = 0;
        Collapse();
    }
    return end_ != start_;
}

// Forgets highlight_ without repainting, so the old pixels have to be redrawn by the caller, as
// ClearHighlight and DeleteSelection do.
void CTextSelection::Collapse() {
    start_ = caret_;
    end_ = caret_;
    highlight_ = XRect();
}

void CTextSelection::ClearHighlight(bool keep) {
    if (!highlight_.IsEmpty()) {
        const XRect area = highlight_;
        box_->RedrawArea(area);
        if (keep) {
            highlight_ = XRect();
        }
    }
    if (!keep) {
        Collapse();
    }
}

void CTextSelection::DrawHighlight() {
    XPixelMap *map = box_->GetPixelMap();
    CTextFont *font = box_->GetFont();
    if (map == nullptr || font == nullptr || box_->GetLineCount() == 0) {
        return;
    }
    XLocker lock(box_->GetSprite());
    int32_t start = std::min(caret_, drag_);
    const int32_t end = std::max(caret_, drag_);
    start_ = start;
    end_ = end;
    const CTextLineDesc *startLine = LineHolding(*box_, start);
    const CTextLineDesc *endLine = LineHolding(*box_, end);
    if (start == startLine->End() && endLine != startLine) {
        if (const CTextLineDesc *next = CTextLineDescList::Next(startLine)) {
            startLine = next;
            start = next->firstIndex;
        }
    }
    const CTextBuffer &text = box_->GetText();
    const CTextLayout layout(*box_);
    int32_t d = layout.OffsetOf(*startLine, start - startLine->firstIndex);
    // Away from the line's start and the text's end, the left edge shifts by the spacing less one:
    // offset 20 with spacing 2 gives 21.
    if (d != 0 && start < text.GetLength()) {
        d += box_->GetCharSpacing() - 1;
    }
    // Measured from the line's left edge, not from d; an offset of 50 becomes 51.
    int32_t w = layout.OffsetOf(*endLine, end - endLine->firstIndex);
    if (w != 0) {
        w += 1;
    }
    XRect rect;
    if (startLine == endLine) {
        const XRect &display = startLine->displayRect;
        rect =
            AtLeastOnePixel(XRect(display.left + d, display.top, display.left + w, display.bottom));
    } else {
        // Whole lines are joined although the first and last may be coloured only in part; the
        // area just has to cover the colour.
        for (const CTextLineDesc *line = startLine; line != nullptr;
             line = CTextLineDescList::Next(line)) {
            rect = Union(rect, AtLeastOnePixel(line->displayRect));
            if (line == endLine) {
                break;
            }
        }
    }
    // Including the previous highlight erases what a shrinking selection leaves behind.
    const XRect cleared = Union(rect, highlight_);
    box_->DrawBackground(&cleared, true);
    highlight_ = rect;
    for (const CTextLineDesc *line = startLine; line != nullptr;
         line = CTextLineDescList::Next(line)) {
        XRect fill = line->displayRect;
        // Kept because fill.left may move by d first: with left 100, d 21 and w 51, the fill runs
        // from 121 to 151.
        const int32_t left = fill.left;
        if (line == startLine) {
            fill.left += d;
        }
        if (line == endLine) {
            fill.right = left + w;
        }
        FillPixMapRect(*map, AtLeastOnePixel(fill), colour_, nullptr);
        if (line == endLine) {
            break;
        }
    }
    // The fill covers the characters, so the text is drawn again over it.
    box_->RedrawText(CTextBox::kAllKinds, true, &cleared);
    box_->DamageArea(cleared);
}

void CTextSelection::TrackTo(const XEvent &event) {
    if (box_->GetText().GetLength() == 0) {
        return;
    }
    XPoint point = event.GetWhere() - box_->GetBoxBounds().TopLeft();
    const XRect &rect = box_->GetTextRect();
    if (!rect.Contains(point)) {
        // The last pixel inside is bottom - 1 or right - 1; std::max keeps the upper bound from
        // dropping below the lower one, which std::clamp forbids.
        point.y = std::clamp(point.y, rect.top, std::max(rect.top, rect.bottom - 1));
        point.x = std::clamp(point.x, rect.left, std::max(rect.left, rect.right - 1));
    }
    int32_t hit = 0;
    int32_t index = 0;
    {
        CTextFontSpacingSaver spacing(box_->GetFont(), box_->GetCharSpacing());
        index = box_->CharIndexAtPoint(point, hit);
    }
    if (index == drag_) {
        return;
    }
    drag_ = index;
    // Back at the anchor nothing is selected, so the range collapses instead of being drawn one
    // pixel wide.
    if (index == caret_) {
        ClearHighlight(false);
    } else {
        DrawHighlight();
    }
}

void CTextSelection::UpdateCaretVisibility() {
    if (start_ == end_) {
        box_->ShowCaret();
    } else {
        box_->HideCaret();
    }
}
