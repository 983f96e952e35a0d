/*
 * Region arithmetic over a platform handle that is created only when an operation needs one.
 * Combine settles whether the target may gain a handle before CombineRgn runs. CombineRect reaches
 * it by wrapping the rectangle in a temporary region, except for a union, which edits the existing
 * region in place.
 */
#include "framework/media/CRegion.h"

using platform::RGN_AND;
using platform::RGN_DIFF;
using platform::RGN_ERROR;

int32_t CRegion::SetRect(const XRect &rect) {
    return SetRect(rect.left, rect.top, rect.right, rect.bottom);
}

int32_t CRegion::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (HasHandle()) {
        SetRectRgn(left, top, right, bottom);
        return platform::SIMPLEREGION;
    }
    return CreateRectRgn(left, top, right, bottom) ? platform::SIMPLEREGION : RGN_ERROR;
}

bool CRegion::EnsureHandle() {
    return HasHandle() || CreateRectRgn(0, 0, 0, 0);
}

int32_t CRegion::Combine(const CRegion &a, const CRegion &b, int32_t mode) {
    // The order of the tests matters: RGN_AND and RGN_DIFF fail before EnsureHandle is reached, so
    // the region stays without a handle, while the other modes start from an empty one.
    if (!HasHandle() && (mode == RGN_AND || mode == RGN_DIFF || !EnsureHandle())) {
        return RGN_ERROR;
    }
    return CombineRgn(&a, &b, mode);
}

int32_t CRegion::CombineRect(const XRect &rect, int32_t mode) {
    if (mode == platform::RGN_OR) {
        // Damage grows by one rectangle at a time: only the bands it crosses are rebuilt.
        if (!EnsureHandle()) {
            return RGN_ERROR;
        }
        GetHandle()->AddRect(ToIntRect(rect));
        return GetHandle()->Complexity();
    }
    // A local region serves where a shared scratch region once did: same result, and the
    // operation stays re-entrant.
    CRegion scratch;
    if (scratch.SetRect(rect) == RGN_ERROR) {
        return RGN_ERROR;
    }
    if (!HasHandle() && (mode == RGN_AND || mode == RGN_DIFF || !EnsureHandle())) {
        return RGN_ERROR;
    }
    return Combine(*this, scratch, mode);
}

int32_t CRegion::CopyFrom(const CRegion &other) {
    if (!other.HasHandle()) {
        return RGN_ERROR;
    }
    // RGN_COPY reads only the first operand, so *this just fills the second place; Combine makes
    // the handle if needed.
    return Combine(other, *this, platform::RGN_COPY);
}

XRect CRegion::GetBounds() const {
    platform::IntRect box;
    if (GetRgnBox(&box) == RGN_ERROR) {
        return kEmptyRect;
    }
    return ToXRect(box);
}

int32_t CRegion::Offset(int32_t dx, int32_t dy) {
    return HasHandle() ? OffsetRgn(dx, dy) : RGN_ERROR;
}

bool CRegion::IntersectsRect(const XRect &rect) const {
    return RectInRegion(ToIntRect(rect));
}
