/*
 * Combines damage of different kinds by double dispatch: AddDamage asks the other object to add
 * itself, and that object calls the AddTo method for this type, which feeds its rectangles to
 * AddRect. A new kind of damage therefore needs an AddTo method for every target.
 */
#pragma once
// Damage held as one rectangle: everything added widens it to the bounds of both.

#include "framework/media/XDamage.h"

class XRectDamage : public XDamage {
public:
    XRectDamage() = default;
    explicit XRectDamage(const XRect &rect) : rect_(rect) {}

    bool IsEmpty() const override { return rect_.IsEmpty(); }
    // Empty damage meets nothing, even where XRect::Intersects would count a shared corner.
    bool Intersects(const XRect &rect) const override {
        return !rect_.IsEmpty() && rect_.Intersects(rect);
    }
    bool Contains(const XPoint &point) const override { return rect_.Contains(point); }
    XRect GetBounds() const override { return rect_; }
    void MakeEmpty() override { rect_ = kEmptyRect; }
    void SetRect(const XRect &rect) override { rect_ = rect; }
    void Offset(const XPoint &delta) override { rect_ += delta; }
    void AddRect(const XRect &rect) override { rect_ |= rect; }
    int Subtract(const XRect &rect) override;
    int Intersect(const XRect &rect) override;
    void AddDamage(const XDamage &other) override { other.AddToRectDamage(*this); }
    void AddToRgnDamage(XRgnDamage &target) const override;
    void AddToRectListDamage(XRectListDamage &target) const override;
    void AddToRectDamage(XRectDamage &target) const override { target.AddRect(rect_); }
    // Called once even when the damage is empty, unlike the list form, which skips empty
    // rectangles, so a visitor must cope with an empty one.
    void ForEachRectVisit(XDamageVisitor &visitor) const override { visitor.VisitRect(rect_); }
    void ForEachRect(XRectFunctor &functor) const override { functor(rect_); }

private:
    XRect rect_;
};
