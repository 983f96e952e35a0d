#pragma once
// Damage held as a short list of rectangles, the form the layer panes keep.
//
// A redraw pass copies every kept rectangle, so the list tries to stay both short and close to
// what really changed. Each rectangle added fuses with the first kept rectangle it passes the
// merge test against (ShouldMergeDamage: they meet, or lie within 32 pixels across and 4
// down), or is appended. After every change a compaction pass fuses kept rectangles that have
// come close (a new rectangle can bridge two old ones) until nothing more fuses, and drops the
// empty ones. The list never holds more than 16: the seventeenth rectangle collapses it to a
// single rectangle, the bounds of everything.
//
// The empty list holds one empty rectangle, so count is 1 to 16 at all times.

#include "framework/media/XDamage.h"

#include <array>
#include <cstddef>
#include <cstdint>

class XRectListDamage : public XDamage {
public:
    static constexpr int32_t kMaxRects = 16;

    XRectListDamage() = default;

    bool IsEmpty() const override;
    bool Intersects(const XRect &rect) const override;
    bool Contains(const XPoint &point) const override;
    XRect GetBounds() const override;
    void MakeEmpty() override;
    void SetRect(const XRect &rect) override;
    void Offset(const XPoint &delta) override;
    void AddRect(const XRect &rect) override;
    // Takes the rectangle away from each kept rectangle (XRect::Subtract: a band along an edge
    // is cut off, a hole in the middle keeps the rectangle whole, so nothing damaged is lost).
    int Subtract(const XRect &rect) override;
    int Intersect(const XRect &rect) override;
    void AddDamage(const XDamage &other) override { other.AddToRectListDamage(*this); }
    void AddToRgnDamage(XRgnDamage &target) const override;
    void AddToRectListDamage(XRectListDamage &target) const override;
    void AddToRectDamage(XRectDamage &target) const override;
    void ForEachRectVisit(XDamageVisitor &visitor) const override;
    void ForEachRect(XRectFunctor &functor) const override;

    int32_t GetCount() const { return count_; }
    const XRect &GetRect(int32_t index) const { return rects_[static_cast<std::size_t>(index)]; }

private:
    template <class F> void ForEachKept(F &&f) const;
    void Compact();
    void AddAllTo(XDamage &target) const;

    int32_t count_ = 1;
    std::array<XRect, kMaxRects> rects_{};
};
