#pragma once
// A displacement or an extent in pixels. Same layout as XPoint; negative values are allowed.

#include <cstdint>

struct XPoint;

struct XSize {
    int32_t width = 0;
    int32_t height = 0;

    constexpr XSize() = default;
    constexpr XSize(int32_t w, int32_t h) : width(w), height(h) {}

    constexpr bool operator==(const XSize &) const = default;

    constexpr XSize operator+(const XSize &other) const {
        return {width + other.width, height + other.height};
    }
    constexpr XSize operator-(const XSize &other) const {
        return {width - other.width, height - other.height};
    }
    constexpr XSize &operator+=(const XSize &other) {
        width += other.width;
        height += other.height;
        return *this;
    }
    constexpr XSize &operator-=(const XSize &other) {
        width -= other.width;
        height -= other.height;
        return *this;
    }
    constexpr XSize Negate() const { return {-width, -height}; }
    constexpr XSize operator-() const { return Negate(); }
    constexpr XSize operator*(int32_t factor) const { return {width * factor, height * factor}; }
    // Truncates toward zero, as integer division does.
    constexpr XSize operator/(int32_t divisor) const { return {width / divisor, height / divisor}; }

    // The two fields as a point (x = width, y = height).
    XPoint Copy() const;
};

constexpr XSize operator*(int16_t factor, const XSize &size) {
    return size * factor;
}

inline constexpr XSize kZeroSize{0, 0};
