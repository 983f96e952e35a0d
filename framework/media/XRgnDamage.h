#pragma once
// Damage held as a region (CRegion): any shape, kept exactly. A new XRgnDamage has no region
// at all; the first rectangle added (or set) makes one. Clipping a damage that has no region
// yet changes nothing.

#include "framework/media/CRegion.h"
#include "framework/media/XDamage.h"

class XRgnDamage : public XDamage {
public:
    XRgnDamage() = default;

    bool IsEmpty() const override;
    bool Intersects(const XRect &rect) const override;
    bool Contains(const XPoint &point) const override;
    XRect GetBounds() const override;
    void MakeEmpty() override;
    void SetRect(const XRect &rect) override;
    void Offset(const XPoint &delta) override;
    void AddRect(const XRect &rect) override;
    // 0 when the region refused the operation (it is then unchanged).
    int Subtract(const XRect &rect) override;
    int Intersect(const XRect &rect) override;
    void AddDamage(const XDamage &other) override { other.AddToRgnDamage(*this); }
    void AddToRgnDamage(XRgnDamage &target) const override;
    void AddToRectListDamage(XRectListDamage &target) const override;
    void AddToRectDamage(XRectDamage &target) const override;
    void ForEachRectVisit(XDamageVisitor &visitor) const override;
    // ForEachRect is the base's: the functor gets the region's bounds.

    const CRegion &GetRegion() const { return region_; }

private:
    CRegion region_;
};
