/*
 * Paints a solid rectangle at the animation's position, cut to the clip; GetBounds reports the
 * same rectangle, so nothing is painted outside the reported bounds.
 */
#include "activities/services/pieces/BlockAnimation.h"

#include "framework/media/XDrawer.h"

BlockAnimation::BlockAnimation(XAnimationLayer *layer, const XSize &size)
    : XAnimation(layer), size_(size) {}

void BlockAnimation::GetBounds(XRect &bounds) const {
    bounds = XRect(position_, size_);
}

void BlockAnimation::Draw(XDrawer &drawer, const XRect &clip) {
    XRect rect(position_, size_);
    rect &= clip;
    if (!rect.IsEmpty()) {
        drawer.FillRect(rect, XRGBColor(255, 247, 156));
    }
}
