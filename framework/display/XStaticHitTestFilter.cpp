#include "framework/display/XStaticHitTestFilter.h"

#include "framework/media/XSprite.h"
#include "framework/media/XStaticSprite.h"

bool XStaticHitTestFilter::Accept(XStaticSprite &sprite, const XPoint &point) {
    const XRect bounds = sprite.GetBounds();
    if (!bounds.Contains(point)) {
        return false;
    }
    const XPoint local = point - bounds.TopLeft();
    return sprite.HitTest(local.x, local.y) != 0;
}
