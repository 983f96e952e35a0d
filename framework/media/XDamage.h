#pragma once
// Damage: the part of a picture that must be drawn again.
//
// Nothing on the screen is redrawn unless it is damaged. A change (a sprite steps, a control
// changes state) adds its area to a damage object; the next redraw visits only the damaged
// rectangles. XDamage is the interface, with three forms:
//   - XRectDamage: one rectangle, the bounds of everything added;
//   - XRectListDamage: up to 16 rectangles that merge as damage accumulates, so that nearby
//     small changes fuse and far-apart ones stay apart (the form the layer panes keep);
//   - XRgnDamage: an arbitrary region.
// One damage adds itself to another by double dispatch (AddDamage calls the other's AddTo...
// for this one's class), so each pair of forms combines in the way that keeps most detail.
//
// A damage object is not shared and is used on the main thread only.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <utility>

class XRectDamage;
class XRectListDamage;
class XRgnDamage;

// An operation applied to one rectangle: the layers erase and repaint damaged areas with these.
class XRectFunctor {
public:
    virtual ~XRectFunctor() = default;
    virtual void operator()(const XRect &rect) = 0;
};

// The walker of XDamage::ForEachRectVisit.
class XDamageVisitor {
public:
    virtual ~XDamageVisitor() = default;
    virtual void VisitRect(const XRect &rect) = 0;
};

class XDamage {
public:
    virtual ~XDamage() = default;

    virtual bool IsEmpty() const = 0;
    // Touching edges count as meeting.
    virtual bool Intersects(const XRect &rect) const = 0;
    virtual bool Contains(const XPoint &point) const = 0;
    virtual XRect GetBounds() const = 0;
    virtual void MakeEmpty() = 0;
    // The damage becomes exactly the rectangle.
    virtual void SetRect(const XRect &rect) = 0;
    virtual void Offset(const XPoint &delta) = 0;
    virtual void AddRect(const XRect &rect) = 0;
    // The two clipping operations answer 0 when the region beneath refused the operation (the
    // damage is then unchanged), else 1.
    virtual int Subtract(const XRect &rect) = 0;
    virtual int Intersect(const XRect &rect) = 0;
    virtual void AddDamage(const XDamage &other) = 0;
    virtual void AddToRgnDamage(XRgnDamage &target) const = 0;
    virtual void AddToRectListDamage(XRectListDamage &target) const = 0;
    virtual void AddToRectDamage(XRectDamage &target) const = 0;
    virtual void ForEachRectVisit(XDamageVisitor &visitor) const = 0;
    // Calls the functor with each damaged rectangle; the base calls it once with the bounds.
    virtual void ForEachRect(XRectFunctor &functor) const;

    // ForEachRect with any callable taking a rectangle.
    template <class F> void ForEachRectDo(F &&f) const {
        struct Adapter final : XRectFunctor {
            explicit Adapter(F &fn) : fn_(fn) {}
            void operator()(const XRect &rect) override { fn_(rect); }
            F &fn_;
        } adapter(f);
        ForEachRect(adapter);
    }

    // Damages each damaged rectangle of a pane: its InvalidateRect (rectangle, erase 1).
    template <class Pane> void InvalidatePane(Pane *pane) const {
        ForEachRectDo([pane](const XRect &rect) { pane->InvalidateRect(rect, 1); });
    }
};

// The merge test of the damage lists: whether the new rectangle `a` should fuse with the kept
// rectangle `b`. They fuse when they meet, or when they are at most 32 pixels apart across and
// at the same time at most 4 pixels apart down (a gap that is negative because the two overlap
// on that axis counts as small). An empty `b` never fuses.
bool ShouldMergeDamage(const XRect &a, const XRect &b);
