/*
 * Keeps damage in one region and passes each operation on to it. AddDamage lets the target's type
 * choose the conversion: a region target receives the exact shape by union, while rectangle and
 * rectangle-list targets receive one bounding rectangle. Queries answer for a damage without a
 * region before touching it, except GetBounds.
 */
#include "framework/media/XRgnDamage.h"

#include "framework/media/XRectDamage.h"
#include "framework/media/XRectListDamage.h"

bool XRgnDamage::IsEmpty() const {
    return !region_.HasHandle() || region_.GetBounds().IsEmpty();
}

bool XRgnDamage::Intersects(const XRect &rect) const {
    return region_.HasHandle() && region_.IntersectsRect(rect);
}

bool XRgnDamage::Contains(const XPoint &point) const {
    return region_.HasHandle() && region_.ContainsPoint(point.x, point.y);
}

XRect XRgnDamage::GetBounds() const {
    return region_.GetBounds();
}

void XRgnDamage::MakeEmpty() {
    if (region_.HasHandle()) {
        region_.SetRect(kEmptyRect);
    }
}

void XRgnDamage::SetRect(const XRect &rect) {
    region_.SetRect(rect);
}

void XRgnDamage::Offset(const XPoint &delta) {
    region_.Offset(delta.x, delta.y);
}

void XRgnDamage::AddRect(const XRect &rect) {
    region_.CombineRect(rect, platform::RGN_OR);
}

// Only RGN_ERROR answers 0; a subtraction that leaves nothing still answers 1.
int XRgnDamage::Subtract(const XRect &rect) {
    return region_.SubtractRect(rect) != platform::RGN_ERROR ? 1 : 0;
}

int XRgnDamage::Intersect(const XRect &rect) {
    return region_.IntersectRect(rect) != platform::RGN_ERROR ? 1 : 0;
}

void XRgnDamage::AddToRgnDamage(XRgnDamage &target) const {
    if (region_.HasHandle() && &target != this) {
        target.region_.Combine(target.region_, region_, platform::RGN_OR);
    }
}

// The bounds can cover undamaged area: two small squares at opposite corners of a 100 by 100 area
// arrive as the whole area.
void XRgnDamage::AddToRectListDamage(XRectListDamage &target) const {
    target.AddRect(GetBounds());
}

void XRgnDamage::AddToRectDamage(XRectDamage &target) const {
    target.AddRect(GetBounds());
}

void XRgnDamage::ForEachRectVisit(XDamageVisitor &visitor) const {
    visitor.VisitRect(GetBounds());
}
