/*
 * Manages the fixed slots of the rectangle list, of which only the first count_ have meaning.
 * AddRect fuses, appends or collapses, and it, Subtract and Intersect finish in Compact, which
 * restores the short form. Transfers to other damage go through AddAllTo and the target's own
 * AddRect, so the target's merging rules decide the result.
 */
#include "framework/media/XRectListDamage.h"

#include "framework/media/XRectDamage.h"
#include "framework/media/XRgnDamage.h"

// Passes references to the live slots, so the callback must not change this list during the walk.
// An empty list produces no calls.
template <class F> void XRectListDamage::ForEachKept(F &&f) const {
    for (int32_t i = 0; i < count_; ++i) {
        if (!rects_[static_cast<std::size_t>(i)].IsEmpty()) {
            f(rects_[static_cast<std::size_t>(i)]);
        }
    }
}

bool XRectListDamage::IsEmpty() const {
    if (count_ == 0 || (count_ == 1 && rects_[0].IsEmpty())) {
        return true;
    }
    return GetBounds().IsEmpty();
}

bool XRectListDamage::Intersects(const XRect &rect) const {
    if (rect.IsEmpty()) {
        return false;
    }
    // An empty kept rectangle (the empty list holds one at the origin) touches nothing, even
    // though XRect::Intersects counts a shared corner.
    for (int32_t i = 0; i < count_; ++i) {
        const XRect &kept = rects_[static_cast<std::size_t>(i)];
        if (!kept.IsEmpty() && kept.Intersects(rect)) {
            return true;
        }
    }
    return false;
}

bool XRectListDamage::Contains(const XPoint &point) const {
    for (int32_t i = 0; i < count_; ++i) {
        if (rects_[static_cast<std::size_t>(i)].Contains(point)) {
            return true;
        }
    }
    return false;
}

XRect XRectListDamage::GetBounds() const {
    XRect bounds = kEmptyRect;
    for (int32_t i = 0; i < count_; ++i) {
        bounds |= rects_[static_cast<std::size_t>(i)];
    }
    return bounds;
}

void XRectListDamage::MakeEmpty() {
    count_ = 1;
    rects_[0] = kEmptyRect;
}

void XRectListDamage::SetRect(const XRect &rect) {
    count_ = 1;
    rects_[0] = rect;
}

// All rectangles move together, so their distances stay the same and no compaction is needed.
void XRectListDamage::Offset(const XPoint &delta) {
    for (int32_t i = 0; i < count_; ++i) {
        rects_[static_cast<std::size_t>(i)] += delta;
    }
}

void XRectListDamage::AddRect(const XRect &rect) {
    if (rect.IsEmpty()) {
        return;
    }
    // The placeholder of the empty list is overwritten; appending after it would leave an empty
    // slot in front.
    if (count_ == 1 && rects_[0].IsEmpty()) {
        rects_[0] = rect;
        return;
    }
    bool merged = false;
    for (int32_t i = 0; i < count_ && !merged; ++i) {
        XRect &kept = rects_[static_cast<std::size_t>(i)];
        if (ShouldMergeDamage(rect, kept)) {
            kept |= rect;
            merged = true;
        }
    }
    if (!merged) {
        if (count_ < kMaxRects) {
            rects_[static_cast<std::size_t>(count_++)] = rect;
        } else {
            // GetBounds reads the first count_ slots, so the bounds must be taken before count_
            // drops to 1.
            rects_[0] = rect.Union(GetBounds());
            count_ = 1;
        }
    }
    // The fused or appended rectangle may now lie close to others it was not compared with.
    Compact();
}

void XRectListDamage::Compact() {
    bool merged = true;
    // One pass is not enough, because a rectangle that grows is not compared again with those it
    // already passed. If A misses B and then fuses with C, the larger A may reach B, which only
    // the next pass finds.
    while (count_ > 1 && merged) {
        merged = false;
        for (int32_t i = 0; i + 1 < count_; ++i) {
            XRect &first = rects_[static_cast<std::size_t>(i)];
            if (first.IsEmpty()) {
                continue;
            }
            for (int32_t j = i + 1; j < count_; ++j) {
                XRect &later = rects_[static_cast<std::size_t>(j)];
                if (ShouldMergeDamage(first, later)) {
                    first |= later;
                    // Emptied instead of removed, so the indices of both loops stay valid during
                    // the scan.
                    later = kEmptyRect;
                    merged = true;
                }
            }
        }
        while (count_ > 1 && rects_[static_cast<std::size_t>(count_ - 1)].IsEmpty()) {
            --count_;
        }
    }
    if (count_ > 1) {
        // Closes the gaps in order: A, empty, C becomes A, C with a count of 2. The write position
        // never passes the read position, so no unread slot is overwritten.
        int32_t kept = 0;
        for (int32_t i = 0; i < count_; ++i) {
            if (!rects_[static_cast<std::size_t>(i)].IsEmpty()) {
                rects_[static_cast<std::size_t>(kept++)] = rects_[static_cast<std::size_t>(i)];
            }
        }
        count_ = kept;
    }
    if (count_ == 0) {
        MakeEmpty();
    }
}

int XRectListDamage::Subtract(const XRect &rect) {
    if (rect.IsEmpty()) {
        return 1;
    }
    for (int32_t i = 0; i < count_; ++i) {
        rects_[static_cast<std::size_t>(i)] = rects_[static_cast<std::size_t>(i)].Subtract(rect);
    }
    // Rectangles that the cut left empty are dropped here.
    Compact();
    return 1;
}

int XRectListDamage::Intersect(const XRect &rect) {
    if (rect.IsEmpty()) {
        return 1;
    }
    for (int32_t i = 0; i < count_; ++i) {
        rects_[static_cast<std::size_t>(i)] &= rect;
    }
    Compact();
    return 1;
}

// Through a copy, so that a list added to itself reads what it held before.
void XRectListDamage::AddAllTo(XDamage &target) const {
    const XRectListDamage source = *this;
    for (int32_t i = 0; i < source.count_; ++i) {
        target.AddRect(source.rects_[static_cast<std::size_t>(i)]);
    }
}

void XRectListDamage::AddToRgnDamage(XRgnDamage &target) const {
    AddAllTo(target);
}

void XRectListDamage::AddToRectListDamage(XRectListDamage &target) const {
    AddAllTo(target);
}

void XRectListDamage::AddToRectDamage(XRectDamage &target) const {
    AddAllTo(target);
}

void XRectListDamage::ForEachRectVisit(XDamageVisitor &visitor) const {
    ForEachKept([&visitor](const XRect &rect) { visitor.VisitRect(rect); });
}

void XRectListDamage::ForEachRect(XRectFunctor &functor) const {
    ForEachKept([&functor](const XRect &rect) { functor(rect); });
}
