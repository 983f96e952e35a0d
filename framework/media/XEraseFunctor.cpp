/*
 * Paints in copy mode, so the old pixels are replaced, not combined.
 */
#include "framework/media/XEraseFunctor.h"

#include "framework/media/XDrawer.h"

void XEraseFunctor::operator()(const XRect &rect) {
    drawer_.FillRect(rect, color_, XDrawer::kCopyMode);
}
