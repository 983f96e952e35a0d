#pragma once
// A 16.16 fixed-point number: a signed 32-bit value whose low 16 bits are the fraction, so the
// number is value / 65536, from -32768 to 32767.99998 in steps of 1/65536. Scales, movement
// steps and ratios use it so that arithmetic with fractions is exact and the same everywhere.
//
// Rules worth knowing before using it:
//   - Sums, differences and products wrap on 32 bits; nothing reports failure.
//   - Products round to the nearest 1/65536, halves toward plus infinity.
//   - Conversion from a double truncates the magnitude (so -0.5 is 0xFFFF8000) and integer parts
//     beyond 16 bits wrap. Not-a-number gives 0 and infinities saturate.
//   - Division by zero saturates, and the two conventions differ on purpose: a quotient by a zero
//     XFixed gives 0x7FFFFFFF, 0x80000000, or 0 for 0/0; the (numerator, denominator)
//     constructor with a zero 32-bit denominator gives +-32767 (0x7FFF0000 / 0x80010000).
//     A quotient too large for 32 bits saturates the same way.
//   - ToLong rounds toward minus infinity, Round to nearest with halves away from zero.
//   - Integer operands of the mixed operators are 16-bit whole numbers; a floating-point operand
//     is refused at compile time rather than silently truncated.

#include <compare>
#include <concepts>
#include <cstdint>

// a * b / c on 64 bits, truncated toward zero; saturated to 32 bits, and by the sign of a * b
// when c is 0 (0 when a * b is 0).
constexpr int32_t FixedMulDiv(int32_t a, int32_t b, int32_t c) {
    const int64_t product = int64_t{a} * b;
    if (c == 0) {
        return product > 0 ? INT32_MAX : (product < 0 ? INT32_MIN : 0);
    }
    const int64_t q = product / c;
    return q > INT32_MAX ? INT32_MAX : (q < INT32_MIN ? INT32_MIN : static_cast<int32_t>(q));
}

class XFixed {
public:
    constexpr XFixed() = default;
    // n * 65536; whole numbers outside -32768..32767 wrap.
    constexpr XFixed(int32_t n) : value_(static_cast<int32_t>(static_cast<uint32_t>(n) << 16)) {}
    constexpr XFixed(int16_t n) : XFixed(static_cast<int32_t>(n)) {}
    // The quotient n / d; a zero d gives +-32767 by the sign of n.
    constexpr XFixed(int32_t n, int32_t d) {
        if (d == 0) {
            value_ = n >= 0 ? 0x7FFF0000 : static_cast<int32_t>(0x80010000u);
        } else if (d == 1) {
            value_ = XFixed(n).value_;
        } else {
            value_ = (XFixed(n) / XFixed(d)).value_;
        }
    }
    // (n * 65536) / d truncated toward zero; a zero d gives 0x7FFFFFFF or 0x80000000.
    constexpr XFixed(int16_t n, int16_t d)
        : value_(d == 0 ? (n >= 0 ? INT32_MAX : INT32_MIN) : FixedMulDiv(n, 65536, d)) {}
    explicit constexpr XFixed(double x) : value_(FromDouble(x)) {}
    // Truncating in single precision gives the same bits as in double, so it shares the code.
    explicit constexpr XFixed(float x) : value_(FromDouble(x)) {}

    static constexpr XFixed FromRaw(int32_t value) {
        XFixed f;
        f.value_ = value;
        return f;
    }
    constexpr int32_t Raw() const { return value_; }

    constexpr int32_t ToLong() const { return value_ >> 16; }
    constexpr int32_t Round() const {
        int16_t negative = 0;
        uint16_t integer = 0, fraction = 0;
        Split(negative, integer, fraction);
        const int32_t rounded = integer + (fraction >= 0x8000 ? 1 : 0);
        return negative ? -rounded : rounded;
    }
    constexpr float ToFloat() const { return static_cast<float>(value_ / 65536.0); }
    // The sign (1 when negative), the integer part and the fraction of the magnitude.
    constexpr void Split(int16_t &negative, uint16_t &integer, uint16_t &fraction) const {
        const uint32_t magnitude =
            value_ < 0 ? 0u - static_cast<uint32_t>(value_) : static_cast<uint32_t>(value_);
        negative = value_ < 0 ? 1 : 0;
        integer = static_cast<uint16_t>(magnitude >> 16);
        fraction = static_cast<uint16_t>(magnitude & 0xFFFF);
    }

    constexpr XFixed operator+(XFixed o) const { return FromRaw(Wrap(int64_t{value_} + o.value_)); }
    constexpr XFixed operator-(XFixed o) const { return FromRaw(Wrap(int64_t{value_} - o.value_)); }
    constexpr XFixed operator-() const { return FromRaw(Wrap(-int64_t{value_})); }
    constexpr XFixed &operator+=(XFixed o) { return *this = *this + o; }
    constexpr XFixed &operator-=(XFixed o) { return *this = *this - o; }

    constexpr XFixed operator*(XFixed o) const {
        return FromRaw(Wrap((int64_t{value_} * o.value_ + 0x8000) >> 16));
    }
    constexpr XFixed &operator*=(XFixed o) { return *this = *this * o; }
    constexpr XFixed operator*(int16_t k) const { return FromRaw(Wrap(int64_t{value_} * k)); }

    constexpr XFixed operator/(XFixed o) const {
        return FromRaw(FixedMulDiv(value_, 65536, o.value_));
    }
    constexpr XFixed &operator/=(XFixed o) { return *this = *this / o; }
    // value / k truncated toward zero; a zero k saturates as a zero XFixed divisor does.
    constexpr XFixed operator/(int16_t k) const { return FromRaw(FixedMulDiv(value_, 1, k)); }

    template <std::floating_point F> XFixed operator+(F) const = delete;
    template <std::floating_point F> XFixed operator-(F) const = delete;
    template <std::floating_point F> XFixed operator*(F) const = delete;
    template <std::floating_point F> XFixed operator/(F) const = delete;

    constexpr auto operator<=>(const XFixed &) const = default;

private:
    static constexpr int32_t Wrap(int64_t v) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    }

    static constexpr int32_t FromDouble(double x) {
        if (x != x) {
            return 0;
        }
        const bool negative = x < 0;
        const double m = negative ? -x : x;
        if (m > 1.0e300) {
            return negative ? INT32_MIN : INT32_MAX;
        }
        // m mod 65536, exactly: above 2^52 every double is a whole number, and m / 65536 is
        // exact, so the whole quotient is either that value itself or its truncation.
        const double q = m / 65536.0;
        const double wholeQ = q < 4.0e18 ? static_cast<double>(static_cast<int64_t>(q)) : q;
        const double r = m - wholeQ * 65536.0;
        const int64_t integer = static_cast<int64_t>(r);
        const int64_t fraction = static_cast<int64_t>((r - static_cast<double>(integer)) * 65536.0);
        const uint32_t magnitude =
            static_cast<uint32_t>(((integer & 0xFFFF) << 16) | (fraction & 0xFFFF));
        return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
    }

    int32_t value_ = 0;
};

constexpr XFixed operator+(XFixed x, int16_t k) {
    return x + XFixed(k);
}
constexpr XFixed operator+(int16_t k, XFixed x) {
    return XFixed(k) + x;
}
constexpr XFixed operator-(XFixed x, int16_t k) {
    return x - XFixed(k);
}
constexpr XFixed operator-(int16_t k, XFixed x) {
    return XFixed(k) - x;
}
constexpr XFixed operator*(int16_t k, XFixed x) {
    return x * k;
}
constexpr XFixed operator/(int16_t n, XFixed x) {
    return XFixed(n) / x;
}

constexpr XFixed FixedAbs(XFixed x) {
    return x < XFixed() ? -x : x;
}
// The square root of |x| to within 1/k.
XFixed FixedSqrtTo(XFixed x, int16_t k);
// The square root of |x| to within 1/1000.
XFixed FixedSqrt(XFixed x);
// The arctangent of x in radians.
XFixed FixedArcTan(XFixed x);

inline constexpr XFixed kFixedZero{0};
inline constexpr XFixed kFixedOne{1};
inline constexpr XFixed kFixedTwo{2};
inline constexpr XFixed kFixedPi{3.14159265};
inline constexpr XFixed kFixedHalfPi{1.5707963267};
inline constexpr XFixed kFixedUnit{1, 1};
inline constexpr XFixed kFixedHalf{1, 2};
inline constexpr XFixed kFixedQuarter{1, 4};
inline constexpr XFixed kFixedAtanHalf{0.46364761};
inline constexpr XFixed kFixedAtanQuarter{0.24497866};
inline constexpr XFixed kFixedAtanP{0.999897867};
inline constexpr XFixed kFixedAtanQ{0.326619399};
