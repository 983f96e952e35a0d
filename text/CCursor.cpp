/*
 * Draws the caret and flips it between its two phases. Step calls Show or Hide, which keep the
 * phase flag and the animation's visibility together, and then books the next flip. StopBlinking
 * hides the line at once, and the next Step drops the schedule.
 */
#include "text/CCursor.h"

#include "framework/media/XDrawer.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextLayerPane.h"
#include "text/ModulePalette.h"

#include <algorithm>

namespace {

XAnimationLayer *CurrentTextLayer() {
    CTextLayerPane *pane = GetCurrentPane();
    return pane != nullptr ? pane->GetTextAnimationLayer() : nullptr;
}

} // namespace

CCursor::CCursor(const XRect &rect, uint8_t colour)
    : XAnimation(CurrentTextLayer()), colour_(colour), size_(rect.Width(), rect.Height()) {
    // The box deletes its caret; the layer must not.
    SetAttached(false);
    position_ = rect.TopLeft();
}

CCursor::~CCursor() {
    Invalidate(false);
}

void CCursor::GetBounds(XRect &bounds) const {
    // A hidden caret reports an empty rectangle.
    bounds = visible_ != 0 ? XRect(position_, XSize(size_.x, size_.y)) : XRect();
}

void CCursor::Draw(XDrawer &drawer, const XRect &clip) {
    if (visible_ == 0 || size_.y <= 0) {
        return;
    }
    // The last row is inclusive: at y 10 with height 12 it is 21, so the rectangle ends at 22.
    const int32_t bottom = std::max(position_.y + size_.y - 1, 0);
    XRect line(position_.x, position_.y, position_.x + 1, bottom + 1);
    line = line.Intersect(clip);
    if (line.IsEmpty()) {
        return;
    }
    drawer.FillRect(line, GetModulePaletteColor(colour_));
}

void CCursor::Step() {
    if (blinking_ == 0) {
        SetNextTime(kNotScheduled);
        return;
    }
    if (shown_ != 0) {
        Hide();
    } else {
        Show();
    }
    ScheduleIn(kBlinkMs);
}

void CCursor::Show() {
    // Both flags must agree before the call is skipped, so a visibility changed elsewhere is put
    // right.
    if (shown_ != 0 && visible_ != 0) {
        return;
    }
    shown_ = 1;
    SetVisible(true);
}

void CCursor::Hide() {
    if (shown_ == 0 && visible_ == 0) {
        return;
    }
    shown_ = 0;
    SetVisible(false);
}

void CCursor::StartBlinking() {
    blinking_ = 1;
    Show();
}

void CCursor::StopBlinking() {
    blinking_ = 0;
    Hide();
}

void CCursor::SetColour(uint8_t colour) {
    if (colour == colour_) {
        return;
    }
    colour_ = colour;
    Invalidate(true);
}

int CCursor::SetSize(const XPoint &size) {
    if (size == size_) {
        return 0;
    }
    // GetBounds reads size_, so the old area is invalidated before the change and the new one
    // after it.
    Invalidate(false);
    size_ = size;
    Invalidate(true);
    return 1;
}
