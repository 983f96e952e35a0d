/*
 * Tests a static sprite's current bounds against each damaged rectangle and hands that rectangle
 * to its drawing.
 */
#include "framework/display/XDrawStaticFunctor.h"

#include "framework/media/XSprite.h"
#include "framework/media/XStaticSprite.h"

void XDrawStaticFunctor::operator()(const XRect &rect) {
    const XRect bounds = sprite_.GetBounds();
    if (!bounds.IsEmpty() && bounds.Intersects(rect)) {
        sprite_.DrawInto(map_, 0, &rect);
    }
}
