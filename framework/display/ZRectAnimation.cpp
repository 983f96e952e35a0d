#include "framework/display/ZRectAnimation.h"

#include "framework/core/XRGBColor.h"
#include "framework/media/XDrawer.h"

namespace {

const XFixed kNoScaling(1);

int32_t Scaled(const XFixed &scale, int32_t size) {
    if (scale == kNoScaling) {
        return size;
    }
    return (scale * static_cast<int16_t>(size)).ToLong();
}

} // namespace

ZRectAnimation::ZRectAnimation(const XPoint &size, XAnimationLayer *layer)
    : XAnimation(layer), fSize(size) {}

ZRectAnimation::~ZRectAnimation() {
    Invalidate(false);
}

void ZRectAnimation::Draw(XDrawer &drawer, const XRect &clip) {
    // The one-pixel frame as its four edges, each cut to the clip here: fills leave the drawer's
    // clip alone, and so the other animations of the pass keep theirs.
    const XRect b = GetBoundsRect();
    if (b.IsEmpty()) {
        return;
    }
    const XRGBColor grey(197, 197, 197);
    const XRect edges[] = {
        {b.left, b.top, b.right, b.top + 1},
        {b.left, b.bottom - 1, b.right, b.bottom},
        {b.left, b.top, b.left + 1, b.bottom},
        {b.right - 1, b.top, b.right, b.bottom},
    };
    for (const XRect &edge : edges) {
        const XRect part = edge.Intersect(clip);
        if (!part.IsEmpty()) {
            drawer.FillRect(part, grey, XDrawer::kCopyMode);
        }
    }
}

void ZRectAnimation::GetBounds(XRect &bounds) const {
    bounds = XRect(position_, XSize(Scaled(xScale_, fSize.x), Scaled(yScale_, fSize.y)));
}
