#include "framework/core/XRect.h"

#include <algorithm>
#include <utility>

XRect &XRect::Normalize() {
    if (right < left) {
        std::swap(left, right);
    }
    if (bottom < top) {
        std::swap(top, bottom);
    }
    return *this;
}

XRect XRect::Union(const XRect &other) const {
    if (IsEmpty()) {
        return other;
    }
    if (other.IsEmpty()) {
        return *this;
    }
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

XRect XRect::Intersect(const XRect &other) const {
    const XRect candidate(std::max(left, other.left), std::max(top, other.top),
                          std::min(right, other.right), std::min(bottom, other.bottom));
    return candidate.IsNormalized() ? candidate : kEmptyRect;
}

// What is left of this rectangle once a band across it is taken away. The damage lists use it
// to drop an area that has just been redrawn, so the answer must never lose any of the rest:
// a band along one edge cuts that edge back, and a band through the middle (whose remainder is
// two pieces, not one rectangle) leaves the rectangle whole.
XRect XRect::Subtract(const XRect &other) const {
    if (other.Contains(*this)) {
        return kEmptyRect;
    }
    XRect result = *this;
    if (other.left <= left && other.right >= right) {
        if (other.top <= top && other.bottom > top) {
            result.top = other.bottom;
        } else if (other.bottom >= bottom && other.top < bottom) {
            result.bottom = other.top;
        }
    } else if (other.top <= top && other.bottom >= bottom) {
        if (other.left <= left && other.right > left) {
            result.left = other.right;
        } else if (other.right >= right && other.left < right) {
            result.right = other.left;
        }
    }
    return result;
}

XRect &XRect::CenterIn(const XRect &other) {
    const XSize offset = (other.Size() - Size()) / 2;
    return MoveTo(other.TopLeft() + offset.Copy());
}

XPoint XRect::Pin(const XPoint &p) const {
    const int32_t h = p.x < left ? left : (p.x > right ? right : p.x);
    const int32_t v = p.y < top ? top : (p.y > bottom ? bottom : p.y);
    return {h, v};
}
