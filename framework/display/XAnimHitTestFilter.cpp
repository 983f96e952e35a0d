/*
 * Tests the flags first, so a hidden or inactive animation skips the HitTest call.
 */
#include "framework/display/XAnimHitTestFilter.h"

#include "framework/display/XAnimation.h"

bool XAnimHitTestFilter::Accept(XAnimation &animation, const XPoint &point) {
    return animation.IsVisible() && animation.IsActive() && animation.HitTest(point);
}
