/*
 * Moves an animation with the mouse, keeping the point it was grabbed at under the cursor.
 * TrackBegin must run before TrackEnd, since it saves the stack position that TrackEnd restores.
 * In between, an event's point becomes a position, is clamped by Constrain and goes to MoveTo.
 */
#include "framework/display/XAnimationTracker.h"

#include "framework/display/XAnimation.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XLayerPane.h"

namespace {

XLayerPane *PaneOf(XAnimation *animation) {
    XAnimationLayer *layer = animation != nullptr ? animation->GetLayer() : nullptr;
    return layer != nullptr ? layer->GetPane() : nullptr;
}

} // namespace

// The grab offset is fixed at the press: grabbed at (120, 80) with the animation at (100, 50) it
// is (20, 30), so a mouse at (150, 90) asks for position (130, 60).
XAnimationTracker::XAnimationTracker(XAnimation *animation, const XEvent &press, bool hideCursor,
                                     bool continuous)
    : XTracker(PaneOf(animation), continuous), hideCursor_(hideCursor), animation_(animation),
      grabOffset_(press.GetWhere() - animation->GetPosition()) {}

void XAnimationTracker::TrackBegin(const XEvent &event) {
    ShowCursor(false);
    // Must come before Raise, which overwrites the order; otherwise the release would restore the
    // drag order.
    SaveOrder();
    Raise();
    TrackMove(event);
}

void XAnimationTracker::TrackMove(const XEvent &event) {
    XPoint position = event.GetWhere() - grabOffset_;
    Constrain(position);
    animation_->MoveTo(position);
}

void XAnimationTracker::TrackEnd(const XEvent &) {
    RestoreOrder();
    ShowCursor(true);
}

void XAnimationTracker::SetLimitRect(const XRect &rect) {
    const XRect bounds = animation_->GetBoundsRect();
    limit_ = rect;
    // The limit bounds the top-left position, so the size comes off the far edges: a right edge of
    // 200 and a width of 50 let x go up to 150. The size is read only here, so a later change of
    // size needs a new call.
    limit_.right -= bounds.Width();
    limit_.bottom -= bounds.Height();
}

void XAnimationTracker::Constrain(XPoint &point) {
    if (point.x < limit_.left) {
        point.x = limit_.left;
    } else if (point.x > limit_.right) {
        point.x = limit_.right;
    }
    if (point.y < limit_.top) {
        point.y = limit_.top;
    } else if (point.y > limit_.bottom) {
        point.y = limit_.bottom;
    }
}

void XAnimationTracker::SaveOrder() {
    if (XAnimationLayer *layer = animation_->GetLayer()) {
        savedOrder_ = layer->GetStackPosition(animation_);
    }
}

void XAnimationTracker::RestoreOrder() {
    if (XAnimationLayer *layer = animation_->GetLayer()) {
        layer->RestoreStackPosition(animation_, savedOrder_);
    }
}

void XAnimationTracker::Raise() {
    animation_->SetOrder(kDragOrder);
    if (XAnimationLayer *layer = animation_->GetLayer()) {
        layer->BringToFront(animation_);
    }
}

void XAnimationTracker::ShowCursor(bool show) {
    if (!hideCursor_) {
        return;
    }
    if (show) {
        XShowCursor();
    } else {
        XHideCursor();
    }
}
