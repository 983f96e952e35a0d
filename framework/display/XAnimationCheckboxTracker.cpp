/*
 * Swaps an animation between two sprite ids as the mouse crosses its edge. TrackBegin and
 * TrackMove put the event's point to IsInside, keep the answer in inside_ and hand it to
 * SetHilite. IsInside in turn reads the id SetHilite left in the sprite, to know whether the
 * normal image must be swapped in for the test.
 */
#include "framework/display/XAnimationCheckboxTracker.h"

#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XSpriteAnimation.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"

namespace {

XLayerPane *PaneOf(XSpriteAnimation *animation) {
    XAnimationLayer *layer = animation != nullptr ? animation->GetLayer() : nullptr;
    return layer != nullptr ? layer->GetPane() : nullptr;
}

} // namespace

XAnimationCheckboxTracker::XAnimationCheckboxTracker(XSpriteAnimation *animation, int32_t normalId,
                                                     int32_t pressedId)
    : XTracker(PaneOf(animation), false), animation_(animation), normalId_(normalId),
      pressedId_(pressedId) {}

void XAnimationCheckboxTracker::TrackBegin(const XEvent &event) {
    inside_ = IsInside(event.GetWhere());
    SetHilite(inside_);
    if (XBasicPane *pane = GetPane()) {
        pane->Update();
    }
    platform::WaitMs(kPressedLookMs);
}

void XAnimationCheckboxTracker::TrackMove(const XEvent &event) {
    const bool inside = IsInside(event.GetWhere());
    // Acts only on a crossing, so moves that stay on one side set no sprite id.
    if (inside != inside_) {
        inside_ = inside;
        SetHilite(inside);
    }
}

void XAnimationCheckboxTracker::SetHilite(bool on) {
    animation_->SetSpriteID(on ? pressedId_ : normalId_);
}

bool XAnimationCheckboxTracker::IsInside(const XPoint &point) {
    XAnimationLayer *layer = animation_->GetLayer();
    if (layer == nullptr) {
        return false;
    }
    const int32_t showing = animation_->GetSpriteID();
    if (showing == normalId_) {
        return layer->FindAnimationAt(point) == animation_;
    }
    // Another image shows: the normal one stands in for the test, without damage.
    try {
        animation_->ReplaceSpriteID(normalId_);
        const bool found = layer->FindAnimationAt(point) == animation_;
        animation_->ReplaceSpriteID(showing);
        return found;
    } catch (const CException &) {
        // A failed swap or search counts as outside, and the image that was showing is put back
        // first.
        animation_->ReplaceSpriteID(showing);
        return false;
    }
}
