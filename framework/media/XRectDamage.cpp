/*
 * Implements the single-rectangle operations that need the other damage classes' full definitions,
 * plus the two cuts, which return 1 whatever they changed.
 */
#include "framework/media/XRectDamage.h"

#include "framework/media/XRectListDamage.h"
#include "framework/media/XRgnDamage.h"

int XRectDamage::Subtract(const XRect &rect) {
    rect_ = rect_.Subtract(rect);
    return 1;
}

int XRectDamage::Intersect(const XRect &rect) {
    rect_ &= rect;
    return 1;
}

void XRectDamage::AddToRgnDamage(XRgnDamage &target) const {
    target.AddRect(rect_);
}

void XRectDamage::AddToRectListDamage(XRectListDamage &target) const {
    target.AddRect(rect_);
}
