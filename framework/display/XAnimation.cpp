/*
 * Keeps the state of one animation and reports its visible changes to the layer as damaged
 * rectangles. Time runs through nextTime_: Start, SetNextTime and ScheduleIn set it, IsDue
 * compares it with the clock and Stop resets it to kNotScheduled. Showing, moving, scaling and
 * reordering do nothing when the value stays the same, and without a layer they report nothing.
 */
#include "framework/display/XAnimation.h"

#include "framework/display/XAnimationLayer.h"
#include "platform/Clock.h"

int32_t GetAnimationClock() {
    return static_cast<int32_t>(platform::TickCount());
}

XAnimation::XAnimation(XAnimationLayer *layer) {
    if (layer != nullptr) {
        XAnimation::SetLayer(layer, true);
    }
}

XAnimation::~XAnimation() {
    if (layer_ != nullptr) {
        XAnimationLayer *layer = layer_;
        // Cleared first, so an Invalidate reached from the layer's removal reports nothing for a
        // half-destroyed object.
        layer_ = nullptr;
        layer->RemoveAnimation(this);
    }
}

void XAnimation::Notify(int32_t) {}

bool XAnimation::IsDue() {
    // Strictly less: a time of 1000 is due from 1001 on, and INT_MAX can never be.
    return nextTime_ < GetAnimationClock();
}

void XAnimation::Step() {}

void XAnimation::Start() {
    if (active_ != 0 && nextTime_ == kNotScheduled) {
        SetNextTime(GetAnimationClock());
        Notify(kAnimStarted);
    }
}

void XAnimation::Stop() {
    SetNextTime(kNotScheduled);
    Notify(kAnimStopped);
}

void XAnimation::SetActive(bool active) {
    if (active && active_ == 0) {
        Notify(kAnimActivated);
    } else if (!active && active_ != 0) {
        Notify(kAnimDeactivated);
    }
    // Set after Notify, so a hook on kAnimActivated still finds scheduling refused.
    active_ = active ? 1 : 0;
}

void XAnimation::SetNextTime(int32_t time) {
    if (active_ != 0 || time == kNotScheduled) {
        nextTime_ = time;
    }
}

void XAnimation::ScheduleIn(int32_t ms) {
    if (active_ != 0) {
        // Unsigned addition wraps where signed overflow would be undefined.
        nextTime_ = static_cast<int32_t>(static_cast<uint32_t>(GetAnimationClock()) +
                                         static_cast<uint32_t>(ms));
    }
}

void XAnimation::Draw(XDrawer &, const XRect &) {}

void XAnimation::Invalidate(bool redraw) {
    if (layer_ == nullptr || visible_ == 0) {
        return;
    }
    XRect bounds;
    GetBounds(bounds);
    if (bounds.IsEmpty()) {
        return;
    }
    if (redraw) {
        layer_->AddDamage(bounds);
    } else {
        layer_->AddEraseDamage(bounds);
    }
}

void XAnimation::SetVisible(bool visible) {
    if (visible && visible_ == 0) {
        // Invalidate ignores a hidden animation, so the flag is set before it here and cleared
        // after it when hiding.
        visible_ = 1;
        Invalidate(true);
    } else if (!visible && visible_ != 0) {
        Invalidate(false);
        visible_ = 0;
    }
}

void XAnimation::SetScale(const XFixed &xScale, const XFixed &yScale) {
    if (xScale != xScale_ || yScale != yScale_) {
        Invalidate(false);
        xScale_ = xScale;
        yScale_ = yScale;
        Invalidate(false);
    }
}

void XAnimation::OffsetBy(int32_t dx, int32_t dy) {
    if (dx != 0 || dy != 0) {
        // Reports the old bounds before position_ changes; the second call covers the new ones.
        Invalidate(false);
        position_ += XPoint(dx, dy);
        Invalidate(true);
    }
}

void XAnimation::MoveTo(const XPoint &point) {
    if (point != position_) {
        const XPoint delta = point - position_;
        // Goes through the virtual OffsetBy, so a subclass that carries children along overrides
        // only that.
        OffsetBy(delta.x, delta.y);
    }
}

void XAnimation::GetBounds(XRect &bounds) const {
    // Empty by default, so Invalidate reports nothing until a subclass overrides this.
    bounds = kEmptyRect;
}

void XAnimation::SetOrder(int32_t order) {
    if (order != order_) {
        order_ = order;
        if (layer_ != nullptr) {
            layer_->Reorder(this);
        }
        Invalidate(true);
    }
}

bool XAnimation::HitTest(const XPoint &point) {
    return visible_ != 0 && GetBoundsRect().Contains(point);
}

bool XAnimation::HandleMouseDown(const XEvent &) {
    return false;
}

void XAnimation::SetLayer(XAnimationLayer *layer, bool attached) {
    // For the layer it is already on, the attached argument is ignored too.
    if (layer == layer_) {
        return;
    }
    if (layer_ != nullptr) {
        layer_->RemoveAnimation(this);
    }
    layer_ = layer;
    if (layer != nullptr) {
        layer->AddAnimation(this);
        SetAttached(attached);
    } else {
        SetAttached(false);
    }
}

bool XAnimation::DispatchMouseDown(const XEvent &event) {
    return HandleMouseDown(event);
}

void XAnimation::OrderChanged(XAnimation *) {}

void XAnimation::SetAttached(bool attached) {
    attached_ = attached ? 1 : 0;
}
