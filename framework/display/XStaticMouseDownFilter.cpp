/*
 * Offers a press only to sprites the wrapped filter hits; a zero answer continues the search.
 */
#include "framework/display/XStaticMouseDownFilter.h"

#include "framework/media/XSprite.h"
#include "framework/media/XStaticSprite.h"

bool XStaticMouseDownFilter::Accept(XStaticSprite &sprite, const XPoint &point) {
    return hitFilter_.Accept(sprite, point) && sprite.MouseDown(event_) != 0;
}
