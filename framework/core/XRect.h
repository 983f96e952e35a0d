#pragma once
// An axis-aligned rectangle in pixels. It covers the columns left <= x < right and the rows
// top <= y < bottom: the right column and the bottom row are outside. Hit tests, damage merging
// and clipping all lean on the exact edge rules below, which differ on purpose between
// operations:
//   - Contains (point) excludes the right and bottom edges; Pin can land on them.
//   - Intersects counts rectangles that only touch along an edge or at a corner.
//   - Intersect of two rectangles sharing only an edge gives a zero-width (or zero-height)
//     rectangle at that edge, not kEmptyRect; it still tests IsEmpty.
//   - Union ignores an empty operand.

#include <cstdint>

#include "framework/core/XPoint.h"

struct XRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr XRect() = default;
    constexpr XRect(int32_t l, int32_t t, int32_t r, int32_t b)
        : left(l), top(t), right(r), bottom(b) {}
    constexpr XRect(const XPoint &origin, const XSize &size)
        : left(origin.x), top(origin.y), right(origin.x + size.width),
          bottom(origin.y + size.height) {}
    constexpr XRect(const XPoint &topLeft, const XPoint &bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

    constexpr bool operator==(const XRect &) const = default;

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr XSize Size() const { return {right - left, bottom - top}; }
    constexpr XSize Extent() const { return Size(); }
    constexpr XPoint TopLeft() const { return {left, top}; }
    constexpr XPoint BottomRight() const { return {right, bottom}; }

    // One corner of the rectangle, readable as a point and writable in place: flag 0 is the
    // top-left pair, anything else the bottom-right pair.
    class CornerRef {
    public:
        constexpr CornerRef(int32_t &h, int32_t &v) : x_(h), y_(v) {}
        constexpr operator XPoint() const { return {x_, y_}; }
        constexpr CornerRef &operator=(const XPoint &point) {
            x_ = point.x;
            y_ = point.y;
            return *this;
        }

    private:
        int32_t &x_;
        int32_t &y_;
    };
    constexpr CornerRef Corner(int flag) {
        return flag == 0 ? CornerRef(left, top) : CornerRef(right, bottom);
    }
    constexpr XPoint Corner(int flag) const { return flag == 0 ? TopLeft() : BottomRight(); }

    constexpr bool IsEmpty() const { return !(left < right && top < bottom); }
    constexpr bool IsNormalized() const { return right >= left && bottom >= top; }

    constexpr bool Contains(const XPoint &p) const {
        return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
    }
    constexpr bool Contains(const XRect &other) const {
        return other.left >= left && other.top >= top && other.right <= right &&
               other.bottom <= bottom;
    }
    constexpr bool Intersects(const XRect &other) const {
        return other.right >= left && right >= other.left && top <= other.bottom &&
               other.top <= bottom;
    }

    constexpr XRect operator+(const XPoint &d) const {
        return {left + d.x, top + d.y, right + d.x, bottom + d.y};
    }
    constexpr XRect operator-(const XPoint &d) const {
        return {left - d.x, top - d.y, right - d.x, bottom - d.y};
    }
    constexpr XRect &Offset(const XPoint &d) { return *this = *this + d; }
    constexpr XRect &operator+=(const XPoint &d) { return Offset(d); }
    constexpr XRect &operator-=(const XPoint &d) { return *this = *this - d; }

    // Moves the top-left corner to the point, keeping the size.
    constexpr XRect &MoveTo(const XPoint &p) { return *this = XRect(p, Size()); }

    // Positive values shrink, negative ones grow.
    constexpr XRect &Inset(int32_t dx, int32_t dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    constexpr XRect &Inset(const XPoint &d) { return Inset(d.x, d.y); }
    // Positive values grow, negative ones shrink.
    constexpr XRect &Inflate(int32_t dx, int32_t dy) { return Inset(-dx, -dy); }

    // Moves the right and bottom edges, keeping the top-left corner.
    constexpr XRect &ExtendBy(const XSize &s) {
        right += s.width;
        bottom += s.height;
        return *this;
    }
    constexpr XRect &ExtendBy(const XPoint &p) { return ExtendBy(p.Copy()); }

    XRect &Normalize();

    XRect Union(const XRect &other) const;
    XRect &operator|=(const XRect &other) { return *this = Union(other); }
    XRect Intersect(const XRect &other) const;
    XRect &operator&=(const XRect &other) { return *this = Intersect(other); }
    XRect Subtract(const XRect &other) const;

    // Moves this rectangle, size kept, so that it sits centred in the other one (the offset from
    // the other's top-left corner is truncated toward zero).
    XRect &CenterIn(const XRect &other);
    // The point moved into the rectangle; the right and bottom edges are reachable.
    XPoint Pin(const XPoint &p) const;
};

inline constexpr XRect kEmptyRect{0, 0, 0, 0};
