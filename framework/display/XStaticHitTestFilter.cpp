#include "framework/display/XStaticHitTestFilter.h"

#include "framework/media/XSprite.h"
#include "framework/media/XStaticSprite.h"

bool XStaticHitTestFilter::Accept(XStaticSprite &sprite, const XPoint &point) {
    const XRect bounds = sprite.GetBounds();
    if (!bounds.Contains(point)) {
        return false;
    }
    // Hits are asked relative to the position, which the frame's origin sets apart from the
    // bounds' corner.
    const XPoint local = point - sprite.GetPosition();
    return sprite.HitTest(local.x, local.y) != 0;
}
