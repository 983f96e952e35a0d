#pragma once
// CRegion: the framework's region, a set of pixels that clips drawing (the drawers' clip) and
// records damage (the region form of the damage lists).
//
// A region without a handle is not an empty region: it stands for "no region at all", which as a
// clip means no clipping. So the operations keep the difference: intersecting or subtracting a
// rectangle from a region without a handle is an error (there is nothing to cut down) and makes
// no handle, while a union starts from an empty region and gives the rectangle. Nothing here
// throws; failures answer 0, false or RGN_ERROR.

#include "framework/core/XRect.h"
#include "platform/Region.h"

#include <cstdint>

class CRegion : public platform::CRgn {
public:
    CRegion() = default;
    ~CRegion() override = default;

    // The region becomes the rectangle, made when there is no handle yet: SIMPLEREGION, or 0
    // when it could not be made.
    int32_t SetRect(const XRect &rect);
    int32_t SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // True when the region has a handle or an empty one could be made.
    bool EnsureHandle();
    // This region becomes a op b (see above for a region without handle); the complexity, or
    // RGN_ERROR.
    int32_t Combine(const CRegion &a, const CRegion &b, int32_t mode);
    int32_t CombineRect(const XRect &rect, int32_t mode);
    int32_t IntersectRect(const XRect &rect) { return CombineRect(rect, platform::RGN_AND); }
    int32_t SubtractRect(const XRect &rect) { return CombineRect(rect, platform::RGN_DIFF); }
    // This region becomes a copy of other; 0 when other has no handle.
    int32_t CopyFrom(const CRegion &other);
    // The bounding box; the empty rectangle without a handle.
    XRect GetBounds() const;
    // 0 without a handle.
    int32_t Offset(int32_t dx, int32_t dy);
    bool ContainsPoint(int32_t x, int32_t y) const { return PtInRegion(x, y); }
    bool IntersectsRect(const XRect &rect) const;
};

// Conversions between the framework's rectangles and the platform's.
inline platform::IntRect ToIntRect(const XRect &r) {
    return {r.left, r.top, r.right, r.bottom};
}
inline XRect ToXRect(const platform::IntRect &r) {
    return {r.left, r.top, r.right, r.bottom};
}
