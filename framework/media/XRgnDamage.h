#pragma once
// Damage held as a region: any shape, kept exactly by the region beneath.
//
// The region is reached through XDamageRegion, the few operations damage needs of a GDI-style
// region, so that damage does not depend on the drawing layer's region class. A maker installed
// with SetRegionMaker supplies the regions; until one is installed, each region is kept as its
// bounding box, which never loses damage (it can only ask for more to be redrawn).
//
// A new XRgnDamage has no region at all; the first rectangle added makes one.

#include "framework/media/XDamage.h"

#include <memory>

// The region operations damage needs.
class XDamageRegion {
public:
    enum class Combine { kOr, kAnd, kDiff };

    virtual ~XDamageRegion() = default;
    // The bounding box; kEmptyRect for an empty region.
    virtual XRect GetBox() const = 0;
    virtual bool ContainsPoint(const XPoint &point) const = 0;
    virtual bool IntersectsRect(const XRect &rect) const = 0;
    virtual void SetRect(const XRect &rect) = 0;
    virtual void Offset(const XPoint &delta) = 0;
    // 0 when the operation was refused; the region is then unchanged.
    virtual int CombineRect(const XRect &rect, Combine op) = 0;
    virtual int CombineRegion(const XDamageRegion &other, Combine op) = 0;
};

class XRgnDamage : public XDamage {
public:
    using RegionMaker = std::unique_ptr<XDamageRegion> (*)(const XRect &initial);

    XRgnDamage() = default;
    ~XRgnDamage() override;

    // Installs the maker of new regions (null: bounding-box regions); returns the previous one.
    static RegionMaker SetRegionMaker(RegionMaker maker);

    bool IsEmpty() const override;
    bool Intersects(const XRect &rect) const override;
    bool Contains(const XPoint &point) const override;
    XRect GetBounds() const override;
    void MakeEmpty() override;
    void SetRect(const XRect &rect) override;
    void Offset(const XPoint &delta) override;
    void AddRect(const XRect &rect) override;
    int Subtract(const XRect &rect) override;
    int Intersect(const XRect &rect) override;
    void AddDamage(const XDamage &other) override { other.AddToRgnDamage(*this); }
    void AddToRgnDamage(XRgnDamage &target) const override;
    void AddToRectListDamage(XRectListDamage &target) const override;
    void AddToRectDamage(XRectDamage &target) const override;
    void ForEachRectVisit(XDamageVisitor &visitor) const override;
    void ForEachRect(XRectFunctor &functor) const override;

    const XDamageRegion *GetRegion() const { return region_.get(); }

private:
    XDamageRegion &Region(const XRect &initial);

    std::unique_ptr<XDamageRegion> region_;
};
