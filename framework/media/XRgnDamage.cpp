#include "framework/media/XRgnDamage.h"

#include "framework/media/XRectDamage.h"
#include "framework/media/XRectListDamage.h"

namespace {

// The stand-in region: its bounding box. Every operation keeps at least the true region, so
// damage kept this way is never lost, only widened.
class BoxRegion final : public XDamageRegion {
public:
    explicit BoxRegion(const XRect &rect) : box_(rect) {}

    XRect GetBox() const override { return box_.IsEmpty() ? kEmptyRect : box_; }
    bool ContainsPoint(const XPoint &point) const override { return box_.Contains(point); }
    bool IntersectsRect(const XRect &rect) const override {
        return !box_.IsEmpty() && !rect.IsEmpty() && !box_.Intersect(rect).IsEmpty();
    }
    void SetRect(const XRect &rect) override { box_ = rect; }
    void Offset(const XPoint &delta) override { box_ += delta; }
    int CombineRect(const XRect &rect, Combine op) override {
        switch (op) {
        case Combine::kOr:
            box_ |= rect;
            break;
        case Combine::kAnd:
            box_ &= rect;
            break;
        case Combine::kDiff:
            box_ = box_.Subtract(rect);
            break;
        }
        return 1;
    }
    int CombineRegion(const XDamageRegion &other, Combine op) override {
        return CombineRect(other.GetBox(), op);
    }

private:
    XRect box_;
};

std::unique_ptr<XDamageRegion> MakeBoxRegion(const XRect &initial) {
    return std::make_unique<BoxRegion>(initial);
}

XRgnDamage::RegionMaker gRegionMaker = nullptr;

} // namespace

XRgnDamage::~XRgnDamage() = default;

XRgnDamage::RegionMaker XRgnDamage::SetRegionMaker(RegionMaker maker) {
    const RegionMaker previous = gRegionMaker;
    gRegionMaker = maker;
    return previous;
}

XDamageRegion &XRgnDamage::Region(const XRect &initial) {
    if (!region_) {
        region_ = (gRegionMaker != nullptr ? gRegionMaker : MakeBoxRegion)(initial);
    }
    return *region_;
}

bool XRgnDamage::IsEmpty() const {
    return !region_ || region_->GetBox().IsEmpty();
}

bool XRgnDamage::Intersects(const XRect &rect) const {
    return region_ && region_->IntersectsRect(rect);
}

bool XRgnDamage::Contains(const XPoint &point) const {
    return region_ && region_->ContainsPoint(point);
}

XRect XRgnDamage::GetBounds() const {
    return region_ ? region_->GetBox() : kEmptyRect;
}

void XRgnDamage::MakeEmpty() {
    if (region_) {
        region_->SetRect(kEmptyRect);
    }
}

void XRgnDamage::SetRect(const XRect &rect) {
    Region(rect).SetRect(rect);
}

void XRgnDamage::Offset(const XPoint &delta) {
    if (region_) {
        region_->Offset(delta);
    }
}

void XRgnDamage::AddRect(const XRect &rect) {
    if (!region_) {
        Region(rect);
        return;
    }
    region_->CombineRect(rect, XDamageRegion::Combine::kOr);
}

int XRgnDamage::Subtract(const XRect &rect) {
    return region_ ? region_->CombineRect(rect, XDamageRegion::Combine::kDiff) : 1;
}

int XRgnDamage::Intersect(const XRect &rect) {
    return region_ ? region_->CombineRect(rect, XDamageRegion::Combine::kAnd) : 1;
}

void XRgnDamage::AddToRgnDamage(XRgnDamage &target) const {
    if (!region_ || &target == this) {
        return;
    }
    if (!target.region_) {
        target.Region(kEmptyRect);
    }
    target.region_->CombineRegion(*region_, XDamageRegion::Combine::kOr);
}

void XRgnDamage::AddToRectListDamage(XRectListDamage &target) const {
    target.AddRect(GetBounds());
}

void XRgnDamage::AddToRectDamage(XRectDamage &target) const {
    target.AddRect(GetBounds());
}

void XRgnDamage::ForEachRectVisit(XDamageVisitor &visitor) const {
    visitor.VisitRect(GetBounds());
}

void XRgnDamage::ForEachRect(XRectFunctor &functor) const {
    functor(GetBounds());
}
