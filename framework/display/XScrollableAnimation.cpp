/*
 * Keeps a view rectangle in content coordinates and moves it over the content, while the
 * animation's own position stays put. Keys, auto-scroll and direct calls end in ScrollToClamped,
 * which shifts the rectangle, sends the scrolled command and invalidates on request. ScrollTo and
 * ScrollBy then let KeepInContent pull an overshoot back. A new content size goes through the same
 * two steps before the resized command is sent.
 */
#include "framework/display/XScrollableAnimation.h"

#include "framework/core/XStopWatch.h"
#include "platform/Messages.h"

#include <algorithm>

XScrollableAnimation::XScrollableAnimation(XAnimationLayer *layer, XCmdTarget *nextTarget,
                                           const XRect &viewRect)
    : XAnimation(layer), XCmdTarget(nextTarget), contentSize_(viewRect.Size()),
      viewSize_(viewRect.Size()) {
    position_ = viewRect.TopLeft();
    // In a constructor this virtual call reaches this class's version, not an override.
    scrollRect_ = GetViewRect(viewSize_);
}

XScrollableAnimation::~XScrollableAnimation() = default;

void XScrollableAnimation::GetBounds(XRect &bounds) const {
    bounds = XRect(position_, viewSize_);
}

int XScrollableAnimation::ScrollTo(const XPoint &origin, bool redraw) {
    if (origin == GetScrollOrigin()) {
        return 0;
    }
    // An overshoot is scrolled first and pulled back second, so targets can get two scrolled
    // commands for one call.
    int result = ScrollToClamped(origin, redraw);
    if (keepInContent_ != 0) {
        result |= KeepInContent(redraw);
    }
    return result;
}

int XScrollableAnimation::ScrollBy(const XPoint &steps, bool redraw) {
    if (steps == kZeroPoint) {
        return 0;
    }
    const XPoint target =
        GetScrollOrigin() + XPoint(scrollStep_.x * steps.x, scrollStep_.y * steps.y);
    int result = ScrollToClamped(target, redraw);
    if (keepInContent_ != 0) {
        result |= KeepInContent(redraw);
    }
    return result;
}

// An axis counts when the mouse is outside the view on that side and content remains hidden there.
// The larger of the two distances sets the pause.
void XScrollableAnimation::AutoScroll(const XPoint &mousePoint) {
    const XRect bounds = GetBoundsRect();
    const XRect &s = scrollRect_;
    const XRect content(0, 0, contentSize_.width, contentSize_.height);
    XPoint direction;
    int32_t distance = 0;
    if (mousePoint.x < bounds.left && content.left < s.left) {
        direction.x = -1;
        distance = std::max(distance, bounds.left - mousePoint.x);
    } else if (mousePoint.x > bounds.right && s.right < content.right) {
        direction.x = 1;
        distance = std::max(distance, mousePoint.x - bounds.right);
    }
    if (mousePoint.y < bounds.top && content.top < s.top) {
        direction.y = -1;
        distance = std::max(distance, bounds.top - mousePoint.y);
    } else if (mousePoint.y > bounds.bottom && s.bottom < content.bottom) {
        direction.y = 1;
        distance = std::max(distance, mousePoint.y - bounds.bottom);
    }
    if (direction != kZeroPoint) {
        ScrollBy(direction, true);
        XDelay(AutoScrollDelay(distance));
    }
}

int XScrollableAnimation::SetContentSize(const XSize &size, bool redraw) {
    if (size == contentSize_) {
        return 0;
    }
    return ApplyContentSize(size, redraw);
}

void XScrollableAnimation::SetScrollStep(const XPoint &step) {
    if (step != scrollStep_) {
        scrollStep_ = step;
    }
}

int XScrollableAnimation::ScrollToClamped(const XPoint &origin, bool redraw) {
    // Negative coordinates are clamped here; the far edges are left to KeepInContent.
    const XPoint clamped(std::max(origin.x, 0), std::max(origin.y, 0));
    const XPoint current = GetScrollOrigin();
    if (clamped == current) {
        return 0;
    }
    scrollRect_.Offset(clamped - current);
    // Sent after the move, so a target that asks for the scroll origin gets the new one.
    const int result = ProcessCommand(kScrolledCommand, this);
    if (redraw) {
        Invalidate(false);
        return 1;
    }
    return result;
}

int XScrollableAnimation::ApplyContentSize(const XSize &size, bool redraw) {
    contentSize_ = size;
    int result = 0;
    // An origin outside the new content goes back to the start rather than to the nearest edge.
    if (!XRect(0, 0, size.width, size.height).Contains(GetScrollOrigin())) {
        result |= ScrollToClamped(kZeroPoint, redraw);
    }
    if (keepInContent_ != 0) {
        result |= KeepInContent(redraw);
    }
    result |= ProcessCommand(kResizedCommand, this);
    return result;
}

int32_t XScrollableAnimation::AutoScrollDelay(int32_t distance) const {
    // With the default values, 20 pixels out gives 150 - 60 = 90 ms, and from 49 pixels on the
    // minimum of 5 ms holds.
    return std::max(baseScrollDelay_ - distance * scrollDelayPerPixel_, minScrollDelay_);
}

XRect XScrollableAnimation::GetViewRect(const XSize &size) const {
    return XRect(GetScrollOrigin(), size);
}

void XScrollableAnimation::SetKeepInContent(bool keep) {
    keepInContent_ = keep ? 1 : 0;
}

void XScrollableAnimation::SetAuxFlag(int32_t flag) {
    auxFlag_ = flag;
}

// Content 300 wide, a view of 100 and an origin of 250 put the right edge at 350, so the origin
// becomes 250 + 300 - 350 = 200. Content narrower than the view would give a negative origin,
// hence the floor of 0.
int XScrollableAnimation::KeepInContent(bool redraw) {
    XPoint p = GetScrollOrigin();
    if (contentSize_.width < scrollRect_.right) {
        p.x = std::max(p.x + contentSize_.width - scrollRect_.right, 0);
    }
    if (contentSize_.height < scrollRect_.bottom) {
        p.y = std::max(p.y + contentSize_.height - scrollRect_.bottom, 0);
    }
    if (p != GetScrollOrigin()) {
        return ScrollToClamped(p, redraw);
    }
    return 0;
}

int XScrollableAnimation::HandleKeyDown(XEvent *event) {
    const XPoint o = GetScrollOrigin();
    const int32_t h = viewSize_.height;
    const int32_t contentHeight = contentSize_.height;
    XPoint target = o;
    switch (event->GetKeyCode()) {
    case platform::VK_PRIOR:
        target.y = std::max(o.y - h - scrollStep_.y, 0);
        break;
    case platform::VK_NEXT:
        // A page down keeps one scroll step of the old view in sight.
        target.y = std::min(o.y + h - scrollStep_.y, contentHeight - scrollStep_.y);
        break;
    case platform::VK_END:
        // This aims past the last full view and relies on keep-in-content: content of 500, a view
        // of 100 and a step of 10 give 490, pulled back to 400.
        target = XPoint(0, contentHeight - scrollStep_.y);
        break;
    case platform::VK_HOME:
        target = kZeroPoint;
        break;
    default:
        return 0;
    }
    if (target != o) {
        ScrollTo(target, true);
    }
    // The key counts as handled even when the view was already there.
    return 1;
}
