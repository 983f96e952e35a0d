/*
 * Provides integer point arithmetic by component, mostly usable in constant expressions, and
 * converts between points and sizes. Results are new values except for the compound assignments,
 * which change the left operand.
 */
#pragma once
// A position in pixels; the vertical axis grows downwards.

#include <cstdint>

#include "framework/core/XSize.h"

struct XPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr XPoint() = default;
    constexpr XPoint(int32_t h, int32_t v) : x(h), y(v) {}

    constexpr bool operator==(const XPoint &) const = default;
    constexpr bool Equals(int32_t h, int32_t v) const { return x == h && y == v; }

    constexpr XPoint operator+(const XPoint &other) const { return {x + other.x, y + other.y}; }
    constexpr XPoint operator-(const XPoint &other) const { return {x - other.x, y - other.y}; }
    constexpr XPoint &operator+=(const XPoint &other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    constexpr XPoint &operator-=(const XPoint &other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    constexpr XPoint operator-() const { return {-x, -y}; }
    constexpr XPoint operator*(int32_t factor) const { return {x * factor, y * factor}; }
    // Truncates toward zero: (-7, 9) / 2 is (-3, 4).
    constexpr XPoint operator/(int32_t divisor) const { return {x / divisor, y / divisor}; }

    // The two coordinates as a size (width = x, height = y).
    constexpr XSize Copy() const { return {x, y}; }
};

// Lets the factor stand on the left; it widens to 32 bits before multiplying, so 3 * (2, -5) gives
// (6, -15).
constexpr XPoint operator*(int16_t factor, const XPoint &point) {
    return point * factor;
}

// Defined here because returning an XPoint by value needs the complete type, and this header
// already includes XSize.h.
inline XPoint XSize::Copy() const {
    return {width, height};
}

inline constexpr XPoint kZeroPoint{0, 0};
