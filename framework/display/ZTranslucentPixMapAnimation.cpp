/*
 * Blends the animation's pixel map straight into the pixel map behind the drawer, and hands the
 * drawing to the base class when the drawer has none, the map is absent or a scale is not 1.
 */
#include "framework/display/ZTranslucentPixMapAnimation.h"

#include "framework/media/TranslucentBlend.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XPixelMapDrawer.h"

ZTranslucentPixMapAnimation::ZTranslucentPixMapAnimation(const XPoint &size, XAnimationLayer *layer)
    : XPixMapAnimation(size, layer) {}

ZTranslucentPixMapAnimation::ZTranslucentPixMapAnimation(int32_t imageID, XAnimationLayer *layer)
    : XPixMapAnimation(imageID, layer) {}

ZTranslucentPixMapAnimation::ZTranslucentPixMapAnimation(XPixelMap *map, bool owned,
                                                         XAnimationLayer *layer)
    : XPixMapAnimation(map, owned, layer) {}

void ZTranslucentPixMapAnimation::Draw(XDrawer &drawer, const XRect &clip) {
    auto *target = dynamic_cast<XPixelMapDrawer *>(&drawer);
    const XFixed noScaling(1);
    XPixelMap *map = GetPixelMap();
    if (target == nullptr || map == nullptr || xScale_ != noScaling || yScale_ != noScaling) {
        XPixMapAnimation::Draw(drawer, clip);
        return;
    }
    // Only inside the clip: pixels outside it were not redrawn beneath, and blending them again
    // would darken the picture with every pass.
    const XRect area = GetBoundsRect().Intersect(clip).Intersect(drawer.GetClipBox());
    if (area.IsEmpty()) {
        return;
    }
    // One area in two coordinate systems: the map counts from position_, the target adds the
    // drawer's origin. With position_ (10, 10), an area starting at (15, 12) reads the map from
    // (5, 2).
    BlendPixMapRect(*map, area - position_, target->GetTarget(), area + drawer.GetOrigin(),
                    kOpacity);
}
