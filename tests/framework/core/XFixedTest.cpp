/*
 * Pins down a signed 16.16 fixed-point number, where the raw word is the value times 65536. Most
 * checks compare raw bits, because the rules under test differ in the last unit: conversions
 * truncate, products round to nearest, sums wrap and quotients saturate. The constants are checked
 * at compile time, the rest at run time. The square root and arc tangent are iterative or
 * approximate in their last digits, so they are mostly held to a tolerance against the standard
 * math functions.
 */
#include "framework/core/XFixed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The unsigned view lets negative values be written as plain hex words in the tables.
constexpr uint32_t Bits(XFixed f) {
    return static_cast<uint32_t>(f.Raw());
}
XFixed Raw(uint32_t bits) {
    return XFixed::FromRaw(static_cast<int32_t>(bits));
}

} // namespace

// The constants are built at compile time from the conversions they name.
static_assert(Bits(kFixedZero) == 0x00000000);
static_assert(Bits(kFixedOne) == 0x00010000);
static_assert(Bits(kFixedTwo) == 0x00020000);
// Truncated, not rounded: pi * 65536 is about 205887.4, and 205887 is 0x3243F.
static_assert(Bits(kFixedPi) == 0x0003243F);
// Here rounding would show: the exact product is about 102943.7, yet the stored word is 102943.
static_assert(Bits(kFixedHalfPi) == 0x0001921F);
static_assert(Bits(kFixedUnit) == 0x00010000);
static_assert(Bits(kFixedHalf) == 0x00008000);
static_assert(Bits(kFixedQuarter) == 0x00004000);
static_assert(Bits(kFixedAtanHalf) == 0x000076B1);
static_assert(Bits(kFixedAtanQuarter) == 0x00003EB6);
static_assert(Bits(kFixedAtanP) == 0x0000FFF9);
static_assert(Bits(kFixedAtanQ) == 0x0000539D);

TEST(XFixedTest, Construction) {
    struct Case {
        XFixed value;
        uint32_t bits;
        const char *what;
    };
    // Division by zero depends on the argument width: the wide form gives plus or minus 32767.0
    // with an empty fraction, the 16-bit form the extreme raw words. Whole numbers keep their low
    // 16 bits, so 40000 becomes 0x9C40, which reads as -25536, and 65537.5 becomes 1.5. Infinities
    // saturate instead of wrapping.
    const Case cases[] = {
        {XFixed(1, 0), 0x7FFF0000, "1/0"},
        {XFixed(-1, 0), 0x80010000, "-1/0"},
        {XFixed(0, 0), 0x7FFF0000, "0/0"},
        {XFixed(3, 1), 0x00030000, "3/1"},
        {XFixed(1, 3), 0x00005555, "1/3"},
        {XFixed(-1, 3), 0xFFFFAAAB, "-1/3 truncates toward zero"},
        {XFixed(int16_t{5}, int16_t{0}), 0x7FFFFFFF, "16-bit 5/0"},
        {XFixed(int16_t{-5}, int16_t{0}), 0x80000000, "16-bit -5/0"},
        {XFixed(int16_t{1}, int16_t{1000}), 0x00000041, "16-bit 1/1000"},
        {XFixed(-3), 0xFFFD0000, "-3"},
        {XFixed(40000), 0x9C400000, "40000 wraps"},
        {XFixed(0.99999), 0x0000FFFF, "0.99999 truncates"},
        {XFixed(-0.5), 0xFFFF8000, "-0.5"},
        {XFixed(-1.75), 0xFFFE4000, "-1.75"},
        {XFixed(1.75f), 0x0001C000, "float 1.75"},
        {XFixed(65537.5), 0x00018000, "integer part wraps"},
        {XFixed(1.0e20), 0x00000000, "huge whole number wraps to its low 16 bits"},
        {XFixed(std::nan("")), 0x00000000, "not a number"},
        {XFixed(HUGE_VAL), 0x7FFFFFFF, "infinity"},
        {XFixed(-HUGE_VAL), 0x80000000, "-infinity"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Bits(c.value), c.bits) << c.what;
    }
}

TEST(XFixedTest, ToLongRoundAndSplit) {
    // ToLong rounds down, toward minus infinity, so -1.75 gives -2 and -0.5 gives -1.
    EXPECT_EQ(XFixed(-1.75).ToLong(), -2);
    EXPECT_EQ(XFixed(-1.75).Round(), -2);
    EXPECT_EQ(XFixed(1.5).ToLong(), 1);
    EXPECT_EQ(XFixed(1.5).Round(), 2);
    // Halves round away from zero on both sides: 2.5 to 3 and -2.5 to -3.
    EXPECT_EQ(XFixed(2.5).Round(), 3);
    EXPECT_EQ(XFixed(-2.5).Round(), -3);
    EXPECT_EQ(XFixed(-2.4).Round(), -2);
    EXPECT_EQ(XFixed(-0.5).ToLong(), -1);
    EXPECT_EQ(Raw(0x80000000).Round(), -32768);
    EXPECT_FLOAT_EQ(XFixed(-1.75).ToFloat(), -1.75f);

    int16_t negative = 0;
    uint16_t integer = 0, fraction = 0;
    // The sign is returned apart from the magnitude, so the parts are those of 3.25; 0x4000 is
    // 0.25 * 65536.
    XFixed(-3.25).Split(negative, integer, fraction);
    EXPECT_EQ(negative, 1);
    EXPECT_EQ(integer, 3);
    EXPECT_EQ(fraction, 0x4000);
}

TEST(XFixedTest, ProductsRoundToNearest) {
    struct Case {
        uint32_t a, b, product;
    };
    // The results match adding 0x8000 to the full product and shifting right by 16. For 0x10001 *
    // 0x8000 that is 0x80008000 + 0x8000 = 0x80010000, giving 0x8001; for -1 * 0x8000 the sum is
    // 0, so a negative half goes up to zero.
    const Case cases[] = {
        {0x00018000, 0x00018000, 0x00024000}, // 1.5 * 1.5 = 2.25
        {0x00010001, 0x00008000, 0x00008001}, // half a step rounds up
        {0x00000001, 0x00008000, 0x00000001}, // 1/65536 * 1/2 rounds up
        {0xFFFFFFFF, 0x00008000, 0x00000000}, // -1/65536 * 1/2 rounds toward +infinity
        {0xFFFE0000, 0x00030000, 0xFFFA0000}, // -2 * 3
        {0x01000000, 0x01000000, 0x00000000}, // 256 * 256 wraps
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Bits(Raw(c.a) * Raw(c.b)), c.product) << std::hex << c.a << " * " << c.b;
    }
    XFixed f = kFixedHalf;
    f *= kFixedHalf;
    EXPECT_EQ(f, kFixedQuarter);
    EXPECT_EQ(Bits(XFixed(1.5) * int16_t{3}), 0x00048000u);
    EXPECT_EQ(Bits(int16_t{-2} * XFixed(1.5)), 0xFFFD0000u);
}

TEST(XFixedTest, QuotientsAndDivisionByZero) {
    struct Case {
        XFixed a, b;
        uint32_t quotient;
        const char *what;
    };
    // Unlike the two-argument constructor, the operator gives 0 for 0/0. Dividing 30000 by the
    // smallest step, 1/65536, needs far more than 16 integer bits, so it stops at the limit
    // instead of wrapping.
    const Case cases[] = {
        {kFixedOne, kFixedZero, 0x7FFFFFFF, "1/0"},
        {-kFixedOne, kFixedZero, 0x80000000, "-1/0"},
        {kFixedZero, kFixedZero, 0x00000000, "0/0"},
        {kFixedOne, XFixed(3), 0x00005555, "1/3"},
        {-kFixedOne, XFixed(3), 0xFFFFAAAB, "-1/3 truncates toward zero"},
        {XFixed(7), kFixedHalf, 0x000E0000, "7 / 0.5"},
        {XFixed(30000), Raw(1), 0x7FFFFFFF, "too large saturates"},
        {XFixed(-30000), Raw(1), 0x80000000, "too small saturates"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Bits(c.a / c.b), c.quotient) << c.what;
    }
    EXPECT_EQ(Bits(XFixed(-7) / int16_t{2}), 0xFFFC8000u); // -3.5
    EXPECT_EQ(Bits(Raw(0xFFFFFFFF) / int16_t{2}), 0u);     // truncates toward zero
    EXPECT_EQ(Bits(kFixedOne / int16_t{0}), 0x7FFFFFFFu);
    EXPECT_EQ(Bits(int16_t{1} / XFixed(4)), 0x00004000u);
    XFixed g = XFixed(9);
    g /= XFixed(3);
    EXPECT_EQ(g, XFixed(3));
    // 21 / 2 is 10.5, cut to 10; the negative case is cut toward zero as well, to -10.
    EXPECT_EQ(FixedMulDiv(7, 3, 2), 10);
    EXPECT_EQ(FixedMulDiv(-7, 3, 2), -10);
    EXPECT_EQ(FixedMulDiv(5, 5, 0), INT32_MAX);
}

TEST(XFixedTest, MixedSumsAndComparisons) {
    EXPECT_EQ(XFixed(1.5) + int16_t{2}, XFixed(3.5));
    EXPECT_EQ(int16_t{2} - XFixed(0.5), XFixed(1.5));
    EXPECT_EQ(XFixed(1.5) - int16_t{2}, XFixed(-0.5));
    EXPECT_EQ(Bits(Raw(0x7FFFFFFF) + Raw(1)), 0x80000000u); // sums wrap
    EXPECT_TRUE(XFixed(-0.5) < kFixedZero);
    EXPECT_TRUE(kFixedTwo > kFixedOne);
    EXPECT_NE(kFixedOne, kFixedTwo);
    EXPECT_EQ(FixedAbs(XFixed(-1.25)), XFixed(1.25));
}

TEST(XFixedTest, SquareRoot) {
    EXPECT_EQ(Bits(FixedSqrt(XFixed(4))), 0x00020000u);
    EXPECT_EQ(Bits(FixedSqrt(XFixed(2))), 0x00016A09u);
    EXPECT_EQ(FixedSqrt(kFixedZero), kFixedZero);
    EXPECT_EQ(FixedSqrt(XFixed(-9)), XFixed(3)); // the magnitude's root
    // Within the tolerance across the range, including the very top and bottom.
    for (double x : {1.0 / 65536, 0.01, 0.5, 3.0, 100.0, 1000.0, 30000.0, 32767.99}) {
        const double root = FixedSqrt(XFixed(x)).ToFloat();
        EXPECT_NEAR(root, std::sqrt(x), 2.0 / 1000) << x;
    }
    // This word is -32768, whose magnitude does not fit in a positive XFixed, so the root must
    // cope without a plain negation.
    EXPECT_NEAR(FixedSqrt(Raw(0x80000000)).ToFloat(), std::sqrt(32768.0), 0.002);
    // A tolerance that can never be met still ends.
    EXPECT_NEAR(FixedSqrtTo(XFixed(2), -1).ToFloat(), std::sqrt(2.0), 0.001);
}

TEST(XFixedTest, ArcTangent) {
    // The exact bits pin the approximation itself: 0xC90C is 51468, while pi/4 * 65536 is about
    // 51471.9. A more accurate formula would fail here.
    EXPECT_EQ(Bits(FixedArcTan(kFixedOne)), 0x0000C90Cu);
    EXPECT_EQ(Bits(FixedArcTan(kFixedTwo)), 0x00011B70u);
    EXPECT_EQ(FixedArcTan(-kFixedTwo), -FixedArcTan(kFixedTwo));
    EXPECT_EQ(FixedArcTan(kFixedZero), kFixedZero);
    for (double x : {0.1, 0.25, 0.3, 0.5, 0.75, 3.0, 100.0, 32767.0}) {
        EXPECT_NEAR(FixedArcTan(XFixed(x)).ToFloat(), std::atan(x), 0.0005) << x;
    }
    // The lowest value has no positive counterpart, so the odd symmetry checked above cannot
    // simply be applied to it.
    EXPECT_NEAR(FixedArcTan(Raw(0x80000000)).ToFloat(), -std::atan(32768.0), 0.0005);
}
