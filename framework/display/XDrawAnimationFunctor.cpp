/*
 * Skips an animation whose bounds, read anew for each damaged rectangle, are empty or miss it.
 */
#include "framework/display/XDrawAnimationFunctor.h"

#include "framework/display/XAnimation.h"

void XDrawAnimationFunctor::operator()(const XRect &rect) {
    const XRect bounds = animation_.GetBoundsRect();
    if (!bounds.IsEmpty() && bounds.Intersects(rect)) {
        animation_.Draw(drawer_, rect);
    }
}
