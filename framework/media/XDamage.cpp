#include "framework/media/XDamage.h"

namespace {

constexpr int32_t kMergeGapAcross = 32;
constexpr int32_t kMergeGapDown = 4;

} // namespace

void XDamage::ForEachRect(XRectFunctor &functor) const {
    functor(GetBounds());
}

bool ShouldMergeDamage(const XRect &a, const XRect &b) {
    if (b.IsEmpty()) {
        return false;
    }
    if (a.Intersects(b)) {
        return true;
    }
    // 64-bit so that far-apart rectangles near the limits cannot wrap into a small gap.
    int64_t gapAcross = int64_t{b.left} - a.right;
    if (gapAcross < 0) {
        gapAcross = int64_t{a.left} - b.right;
    }
    int64_t gapDown = int64_t{b.top} - a.bottom;
    if (gapDown < 0) {
        gapDown = int64_t{a.top} - b.bottom;
    }
    return gapAcross <= kMergeGapAcross && gapDown <= kMergeGapDown;
}
