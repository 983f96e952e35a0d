// The drawing and scrolling half of CTextBox: background, frame and lines into the box's own
// pixel map, vertical alignment, and scrolling by whole lines.

#include "framework/core/XException.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "text/CTextBox.h"
#include "text/CTextColorMapSaver.h"
#include "text/CTextFont.h"
#include "text/CTextFontSpacingSaver.h"
#include "text/EmbedList.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"
#include "text/PixMapBitsLock.h"

#include <algorithm>

// Takes the area in box coordinates. It is moved by the box's top left into the coordinates of
// bounds_ and cut to them, so a box at (100, 50) reports its area (0, 0, 20, 10) as (100, 50, 120,
// 60). A box without a layer, or a hidden one, reports nothing.
void CTextBox::DamageArea(const XRect &area) {
    if (layer_ == nullptr || visible_ == 0) {
        return;
    }
    XRect rect = area;
    rect.Offset(bounds_.TopLeft());
    rect = rect.Intersect(bounds_);
    if (!rect.IsEmpty()) {
        layer_->AddDamage(rect);
    }
}

// The area is in box coordinates and limits all three steps. The background goes first because it
// paints over the old text; the damage is reported last, once the pixels are in place.
void CTextBox::RedrawArea(const XRect &area) {
    DrawBackground(&area, true);
    RedrawText(kAllKinds, true, &area);
    DamageArea(area);
}

// The size and the text rectangle are settled before the sprite is resized, and the sprite before
// anything is drawn, since each later step reads what the earlier ones leave in bounds_ and
// textRect_. Unlike RedrawArea, this reports no damage itself.
void CTextBox::RedrawAll() {
    EnsureMinimumSize();
    ClampTextRect();
    SetSpriteSize(XPoint(bounds_.Width(), bounds_.Height()), false);
    DrawBackground(nullptr, true);
    RedrawText(kAllKinds, true, nullptr);
}

// A null clip means the whole map. With a background sprite, fill decides whether the colour is
// laid under the picture; without one the colour is painted whatever fill says.
void CTextBox::DrawBackground(const XRect *clip, bool fill) {
    XLocker lock(sprite_);
    XPixelMap *map = sprite_.GetPixelMap();
    if (map == nullptr) {
        return;
    }
    bool drawn = false;
    if (backgroundSpriteId_ != -1) {
        if (fill) {
            FillPixMapRect(*map, map->GetBounds(), backColor_, clip);
        }
        try {
            XSprite sprite(backgroundSpriteId_);
            sprite.Draw(backgroundOffset_.x, backgroundOffset_.y, *map, 1, 0, XFixed(1), clip);
            drawn = true;
        } catch (const CException &) {
            drawn = false; // a missing picture leaves the colour
        }
    }
    // Paints the colour where the first fill did not: for a box without a sprite, and for a sprite
    // that failed to draw while fill was off. A failed sprite with fill on already has its colour
    // underneath.
    if (!drawn && !(backgroundSpriteId_ != -1 && fill)) {
        FillPixMapRect(*map, map->GetBounds(), backColor_, clip);
    }
    // Drawn last, so the frame lies over the picture.
    DrawFrame(clip);
}

void CTextBox::DrawFrame(const XRect *clip) {
    if (frameWidth_ <= 0) {
        return;
    }
    const int32_t w = bounds_.Width();
    const int32_t h = bounds_.Height();
    // The narrowed width is written back to the field. Half of each side is the limit, so that
    // opposite edges cannot overlap: a width of 5 in a box of 6 by 20 becomes min(5, 3, 10) = 3. A
    // box less than 2 wide or high gets 0 and no frame.
    frameWidth_ = static_cast<int16_t>(std::min({int32_t{frameWidth_}, w / 2, h / 2}));
    if (frameWidth_ <= 0) {
        return;
    }
    XLocker lock(sprite_);
    XPixelMap *map = sprite_.GetPixelMap();
    if (map == nullptr) {
        return;
    }
    const int32_t t = frameWidth_;
    FillPixMapRect(*map, XRect(0, 0, w, t), frameColor_, clip);
    FillPixMapRect(*map, XRect(0, h - t, w, h), frameColor_, clip);
    FillPixMapRect(*map, XRect(0, 0, t, h), frameColor_, clip);
    FillPixMapRect(*map, XRect(w - t, 0, w, h), frameColor_, clip);
}

// The floating objects go first, so the lines are drawn over them.
void CTextBox::RedrawText(uint32_t kind, bool draw, const XRect *clip) {
    DrawEmbeds(kind, true, clip);
    DrawLines(draw, clip, true);
}

void CTextBox::DrawEmbeds(uint32_t kind, bool floatingList, const XRect *clip) {
    const EmbedList *list = floatingList ? embeds_.FindFloating() : text_.GetEmbedList();
    if (list == nullptr || list->GetCount() == 0) {
        return;
    }
    XLocker lock(sprite_);
    XPixelMap *map = sprite_.GetPixelMap();
    if (map == nullptr) {
        return;
    }
    // The draw helper needs a real rectangle, so no clip becomes the whole map, and a given clip
    // is cut to the map.
    const XRect area = clip != nullptr ? clip->Intersect(map->GetBounds()) : map->GetBounds();
    CTextBoxEmbeds::Draw(list, kind, *map, bounds_.TopLeft(), area);
}

void CTextBox::ShowAnimatedEmbeds(bool visible) {
    // This shows every layer object of the text, including those on lines scrolled out of view;
    // the update that follows hides those again.
    embeds_.ShowInLayer(text_.GetEmbedList(), visible);
    if (visible) {
        UpdateTextEmbedVisibility();
    }
}

void CTextBox::SetEmbedOrder(int32_t order) {
    embeds_.OrderInLayer(text_.GetEmbedList(), order);
}

void CTextBox::RefreshAnimatedEmbeds() {
    // The floating objects may lie anywhere in the box and get no clip, while the text's objects
    // are kept inside the text rectangle.
    DrawEmbeds(kAnimatedKinds, true, nullptr);
    DrawEmbeds(kAnimatedKinds, false, &textRect_);
    UpdateTextEmbedVisibility();
}

void CTextBox::UpdateTextEmbedVisibility() {
    // Stays 0 when there is no such line, as in a box without lines.
    int32_t firstShown = 0;
    if (const CTextLineDesc *first = lines_.GetLine(firstVisibleLine_)) {
        firstShown = first->firstIndex;
    }
    // Cut to the box, because the text rectangle may reach past its edges.
    const XRect view = textRect_.Intersect(XRect(0, 0, bounds_.Width(), bounds_.Height()));
    CTextBoxEmbeds::ShowTextObjects(text_.GetEmbedList(), visible_ != 0, mode_ == kModeFixed,
                                    firstShown, view);
}

// The height left under the last line, for DrawLines to share out. It is 0 unless the box is
// fixed, has lines and is not aligned to the top. With a bottom of 100, a last baseline of 60 and
// a descent of 5 it is 100 - 65 - 1 = 34. Text taller than the rectangle gives 0, not a negative
// shift.
int32_t CTextBox::GetFreeHeight() const {
    const CTextLineDesc *last = lines_.Last();
    if (mode_ != kModeFixed || (alignment_ & kAlignTop) != 0 || last == nullptr) {
        return 0;
    }
    const int32_t descent =
        std::max<int32_t>(last->descent, font_ != nullptr ? font_->GetMaxDescent() : 0);
    return std::max(0, textRect_.bottom - (last->baseline + descent) - 1);
}

// Places the lines and, with draw set, paints them. With draw off it still refreshes each line's
// displayOffset and displayRect, which IsLineVisible reads, so it must run after every change of
// firstVisibleLine_. The clipToText flag matters only when no clip is given; a given clip is
// always cut to the text rectangle.
void CTextBox::DrawLines(bool clipToText, const XRect *clip, bool draw) {
    if (font_ == nullptr) {
        return;
    }
    XRect area = textRect_;
    const XRect *useClip = nullptr;
    if (clip != nullptr) {
        area = textRect_.Intersect(*clip);
        useClip = &area;
    } else if (clipToText) {
        useClip = &area;
    }
    XLocker lock(sprite_);
    XPixelMap *map = sprite_.GetPixelMap();
    // A pass that only measures goes on without a picture.
    if (draw && map == nullptr) {
        return;
    }
    font_->SetDestination(map, bounds_.TopLeft());
    CTextFontSpacingSaver spacing(font_, charSpacing_);
    CTextColorMapSaver colours(font_, charMap_.get());
    // A label is drawn as one run, without the line list, so its lines' display rectangles are not
    // touched here.
    if (mode_ == kModeLabel) {
        if (draw) {
            CTextMetrics metrics;
            font_->Measure(text_, metrics, nullptr);
            // Leaves room for content taller than the font. With a font ascent of 12, a font
            // descent of 3 and a measured descent of 5, the first term is 12 + 2 = 14; a measured
            // ascent above 14 would win.
            const int32_t baseline = std::max<int32_t>(
                font_->GetAscent() + std::max(0, metrics.descent - font_->GetMaxDescent()),
                metrics.ascent);
            // The fonts' ascent leaves out the baseline row, so the pen stands on the baseline.
            font_->SetPen(0, baseline);
            font_->DrawRange(text_, 0, text_.GetLength(), useClip, nullptr);
        }
        // The font outlives this call, so the destination is taken back on each way out once it
        // has been set.
        font_->SetDestination(nullptr, XPoint());
        return;
    }
    int32_t scroll = 0;
    if (firstVisibleLine_ > 0) {
        if (const CTextLineDesc *before = lines_.GetLine(firstVisibleLine_ - 1)) {
            // Moves the baseline of the line before the first visible one onto the top of the text
            // rectangle. With a top of 4 and that baseline at 40, the scroll is 36 and each line
            // moves up by 36.
            scroll = before->baseline - textRect_.top;
        }
    }
    const int32_t freeHeight = GetFreeHeight();
    const int32_t count = lines_.GetCount();
    int32_t index = 0;
    for (CTextLineDesc *line = lines_.First(); line != nullptr;
         line = CTextLineDescList::Next(line), ++index) {
        int32_t amount = -scroll;
        // Vertical alignment applies only to an unscrolled fixed box; once scrolled, the lines
        // just follow the scroll. Bottom wins over middle, and middle over spread, when several
        // bits are set.
        if ((alignment_ & kAlignTop) == 0 && mode_ == kModeFixed && firstVisibleLine_ == 0) {
            if ((alignment_ & kAlignBottom) != 0) {
                amount = freeHeight;
            } else if ((alignment_ & kAlignMiddle) != 0) {
                amount = freeHeight / 2;
            } else if ((alignment_ & kAlignSpread) != 0) {
                // A lone line takes the whole free height, as the last line does.
                amount = count > 1 ? freeHeight * index / (count - 1) : freeHeight;
            }
        }
        // Set for the lines above the first visible one too, although they are not drawn, so that
        // IsLineVisible finds them out of view.
        line->displayOffset = static_cast<int16_t>(amount);
        line->displayRect = line->lineRect;
        line->displayRect.Offset(XPoint(0, amount));
        if (draw && index >= firstVisibleLine_) {
            DrawLine(*line, useClip);
        }
    }
    font_->SetDestination(nullptr, XPoint());
    if (draw) {
        UpdateTextEmbedVisibility();
        UpdateCaret(false);
    }
}

// Needs the font's destination set and the line's display fields fresh, both of which DrawLines
// sees to.
void CTextBox::DrawLine(const CTextLineDesc &line, const XRect *clip) {
    if (clip != nullptr && !clip->Intersects(line.displayRect)) {
        return;
    }
    font_->SetPen(line.x, line.baseline + line.displayOffset);
    if (CTextBox::IsJustified(line.alignment)) {
        // A justified line is stretched over visibleCount characters to the text width less its
        // two offsets; the other alignments draw the full count from line.x.
        font_->DrawJustified(text_, line.firstIndex, line.visibleCount,
                             textRect_.Width() - line.leftOffset - line.rightOffset, clip,
                             line.tabs.get());
    } else {
        font_->DrawRange(text_, line.firstIndex, line.count, clip, line.tabs.get());
    }
}

// ---- Scrolling ----

bool CTextBox::IsLineVisible(int32_t index) const {
    const CTextLineDesc *line = index >= 0 ? lines_.GetLine(index) : nullptr;
    if (line == nullptr) {
        return false;
    }
    // Answers from the last DrawLines pass and against the whole box, not the text rectangle. A
    // line touching the edge counts as visible, a partly cut one does not.
    const XRect &r = line->displayRect;
    return r.left >= 0 && r.top >= 0 && r.right <= bounds_.Width() && r.bottom <= bounds_.Height();
}

// Gives the line before the first one that is cut off, or the first visible line if that is itself
// cut. The result is -1 for an empty box and also when no line from the first visible one on is
// cut off; PageDown then stays put, since IsLineVisible(-1) is false.
int32_t CTextBox::GetLastVisibleLine() const {
    const int32_t count = lines_.GetCount();
    if (count == 0) {
        return -1;
    }
    if (count == 1) {
        return 0;
    }
    for (int32_t i = firstVisibleLine_; i < count; ++i) {
        if (!IsLineVisible(i)) {
            return i == firstVisibleLine_ ? i : i - 1;
        }
    }
    return -1;
}

int32_t CTextBox::LimitScrollDown(int32_t n) {
    const int32_t count = lines_.GetCount();
    if (n <= 0 || count == 0 || IsLineVisible(count - 1)) {
        return 0;
    }
    // A single step cannot be shortened, so it needs no trial.
    if (n == 1) {
        return 1;
    }
    const int16_t saved = firstVisibleLine_;
    int32_t step = n;
    for (int32_t tryStep = n; tryStep >= 1; --tryStep) {
        firstVisibleLine_ = static_cast<int16_t>(std::min(saved + tryStep, count - 1));
        DrawLines(false, nullptr, false);
        if (!IsLineVisible(count - 1)) {
            break;
        }
        step = tryStep;
    }
    // The trials moved the first line and the display rectangles, so both are restored before
    // returning.
    firstVisibleLine_ = saved;
    DrawLines(false, nullptr, false);
    return step;
}

// Returns 1 only when the first line changed. Moves down are limited by LimitScrollDown, moves up
// only by the clamp at 0.
int CTextBox::SetFirstVisibleLine(int32_t index, bool redraw) {
    if (mode_ != kModeFixed || lines_.GetCount() == 0) {
        return 0;
    }
    index = std::clamp(index, 0, lines_.GetCount() - 1);
    if (index > firstVisibleLine_) {
        index = firstVisibleLine_ + LimitScrollDown(index - firstVisibleLine_);
    }
    if (index == firstVisibleLine_) {
        return 0;
    }
    firstVisibleLine_ = static_cast<int16_t>(index);
    if (redraw) {
        RedrawArea(textRect_);
    } else {
        // Nothing is painted, but the line positions must be refreshed for the next IsLineVisible.
        DrawLines(false, nullptr, false);
    }
    return 1;
}

int CTextBox::ScrollBy(int32_t delta, bool redraw) {
    if (mode_ != kModeFixed || lines_.GetCount() == 0) {
        return 0;
    }
    return SetFirstVisibleLine(std::clamp(firstVisibleLine_ + delta, 0, lines_.GetCount() - 1),
                               redraw);
}

int CTextBox::PageUp() {
    if (mode_ != kModeFixed) {
        return 0;
    }
    const int32_t first = firstVisibleLine_;
    int moved = 0;
    // Line by line without drawing, then the page is drawn once.
    while (IsLineVisible(first) && firstVisibleLine_ > 0) {
        if (ScrollBy(-1, false) == 0) {
            break;
        }
        moved = 1;
    }
    if (moved != 0) {
        RedrawArea(textRect_);
    }
    return moved;
}

int CTextBox::PageDown() {
    if (mode_ != kModeFixed) {
        return 0;
    }
    const int32_t last = GetLastVisibleLine();
    int moved = 0;
    // Line by line without drawing, then the page is drawn once.
    while (IsLineVisible(last)) {
        if (ScrollBy(1, false) == 0) {
            break;
        }
        moved = 1;
    }
    if (moved != 0) {
        RedrawArea(textRect_);
    }
    return moved;
}

int CTextBox::ScrollToLine(int32_t index) {
    if (mode_ != kModeFixed || lines_.GetCount() == 0) {
        return 0;
    }
    index = std::clamp(index, 0, lines_.GetCount() - 1);
    // Returns 1 although nothing moved: the line is where the caller wants it.
    if (IsLineVisible(index)) {
        return 1;
    }
    if (index < firstVisibleLine_) {
        return SetFirstVisibleLine(index, true);
    }
    const int32_t last = GetLastVisibleLine();
    return ScrollBy(index - (last < 0 ? firstVisibleLine_ : last), true);
}

int CTextBox::ScrollToTop() {
    return ScrollToLine(0);
}

int CTextBox::ScrollToBottom() {
    // One past the end on purpose; ScrollToLine clamps it to the last line.
    return ScrollToLine(lines_.GetCount());
}
