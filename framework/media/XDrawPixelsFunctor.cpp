/*
 * Uses the rectangle only as the clip, so the map is never shifted.
 */
#include "framework/media/XDrawPixelsFunctor.h"

#include "framework/media/XDrawer.h"

void XDrawPixelsFunctor::operator()(const XRect &rect) {
    drawer_.DrawPixelMapAt(XPoint(0, 0), map_, &rect, 0);
}
