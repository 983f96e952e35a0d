/*
 * Shows a run-time picture as an animation, drawing it, moving it, hit-testing it and starting
 * drags. bounds_ holds the place and size that drawing and hit tests use, so each change to it is
 * bracketed by two Invalidate calls, one for the old area and one for the new. MoveTo goes through
 * OffsetBy, which keeps bounds_ and position_ in step.
 */
#include "text/CTextSpriteAnimation.h"

#include "framework/core/XEvent.h"
#include "framework/media/XPixelMap.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextLayerPane.h"
#include "text/CTextSpriteTracker.h"

namespace {

XAnimationLayer *CurrentTextLayer() {
    CTextLayerPane *pane = GetCurrentPane();
    return pane != nullptr ? pane->GetTextAnimationLayer() : nullptr;
}

} // namespace

CTextSpriteAnimation::CTextSpriteAnimation(const XPoint &position, int32_t spriteId,
                                           PixelMapCreator *creator, int32_t draggable,
                                           int16_t triggerMode)
    : XAnimation(CurrentTextLayer()), draggable_(draggable), sprite_(spriteId, creator),
      triggerMode_(triggerMode) {
    position_ = position;
    visible_ = 1;
    const XSize size = sprite_.GetSize();
    bounds_ = XRect(position, size);
}

CTextSpriteAnimation::~CTextSpriteAnimation() {
    // Done here because bounds_ and the GetBounds override are gone once the base destructor runs.
    Invalidate(false);
}

void CTextSpriteAnimation::Draw(XDrawer &drawer, const XRect &clip) {
    if (visible_ == 0) {
        return;
    }
    XRect area = bounds_.Intersect(clip);
    if (clipRect_) {
        area = area.Intersect(*clipRect_);
    }
    if (area.IsEmpty()) {
        return;
    }
    // The origin stays the unclipped corner, so clipping hides part of the picture without
    // shifting it.
    sprite_.DrawAt(bounds_.TopLeft(), drawer, area, transferMode_);
}

void CTextSpriteAnimation::OffsetBy(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) {
        return;
    }
    Invalidate(false);
    bounds_.Offset(XPoint(dx, dy));
    position_ += XPoint(dx, dy);
    Invalidate(true);
}

void CTextSpriteAnimation::MoveTo(const XPoint &point) {
    if (bounds_.TopLeft() != point) {
        // From (10, 20) to (15, 18) the offset is (5, -2).
        const XPoint delta = point - bounds_.TopLeft();
        OffsetBy(delta.x, delta.y);
    }
}

void CTextSpriteAnimation::GetBounds(XRect &bounds) const {
    bounds = visible_ != 0 ? bounds_ : XRect();
}

XRect CTextSpriteAnimation::GetVisibleBounds() const {
    XRect bounds;
    GetBounds(bounds);
    return clipRect_ ? bounds.Intersect(*clipRect_) : bounds;
}

bool CTextSpriteAnimation::HitTest(const XPoint &point) {
    if (visible_ == 0 || !GetVisibleBounds().Contains(point)) {
        return false;
    }
    if (rectHit_ == 1) {
        return true;
    }
    // The lock is held until the pixel has been read.
    XLocker lock(sprite_);
    XPixelMap *map = sprite_.GetPixelMap();
    if (map == nullptr) {
        return false;
    }
    // The map starts at (0, 0): a point (110, 55) on a sprite at (100, 50) tests map pixel (10,
    // 5). Value 0 counts as transparent.
    const XPoint inMap = point - bounds_.TopLeft();
    if (!map->GetBounds().Contains(inMap)) {
        return false;
    }
    const uint8_t *pixel = map->GetPixelAddress(inMap);
    return pixel != nullptr && *pixel != 0;
}

// Looks only at the key asked for; other modifiers held with it do not matter.
bool CTextSpriteAnimation::TriggerKeyDown(const XEvent &event) const {
    switch (triggerMode_) {
    case kTriggerNone:
        return true;
    case kTriggerShift:
        return event.shiftState != 0;
    case kTriggerControl:
        return event.controlState != 0;
    case kTriggerAlt:
        return event.altState != 0;
    default:
        return false;
    }
}

bool CTextSpriteAnimation::HandleMouseDown(const XEvent &event) {
    // Only the value 1 drags; a false answer leaves the press unhandled here.
    if (draggable_ != 1 || !TriggerKeyDown(event)) {
        return false;
    }
    // Made, it is the current tracker; the dispatching pane begins it with this press.
    new CTextSpriteTracker(event, this, true);
    return true;
}

int CTextSpriteAnimation::SetSpriteSize(const XPoint &size, bool redraw) {
    XLocker lock(sprite_);
    const XSize now = sprite_.GetSize();
    if (now.width == size.x && now.height == size.y) {
        return 0;
    }
    Invalidate(false);
    sprite_.Resize(size, redraw);
    // bounds_ keeps its own copy of the size, so it must follow the sprite; the top left corner
    // stays put.
    bounds_ = XRect(bounds_.TopLeft(), XSize(size.x, size.y));
    Invalidate(true);
    return 1;
}

// Stores a copy, so the caller's rectangle need not outlive the call. It must not be the one
// GetClipRect returns, since the reset frees that before the copy is made.
void CTextSpriteAnimation::SetClipRect(const XRect *rect) {
    Invalidate(false);
    clipRect_.reset();
    if (rect != nullptr) {
        clipRect_ = std::make_unique<XRect>(*rect);
        clipRect_->Normalize();
    }
    Invalidate(true);
}

XPoint CTextSpriteAnimation::GetSpriteSize() {
    const XSize size = sprite_.GetSize();
    return XPoint(size.width, size.height);
}
