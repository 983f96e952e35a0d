/*
 * Joins hit test and dispatch with &&, so a rejected animation receives no press.
 */
#include "framework/display/XAnimMouseDownFilter.h"

#include "framework/display/XAnimation.h"

bool XAnimMouseDownFilter::Accept(XAnimation &animation, const XPoint &point) {
    return hitFilter_.Accept(animation, point) && animation.DispatchMouseDown(event_);
}
