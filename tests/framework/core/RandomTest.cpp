/*
 * Checks the random number generator, its separate bit register and the tolerant comparison of
 * doubles. The generator's state is global, so the tests that draw numbers or bits first set a
 * seed or the register, and none depends on what ran before it.
 */
#include "framework/core/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

TEST(RandomTest, ReproducesThePublishedCheckValues) {
    RandomSeed(-314159);
    EXPECT_EQ(RandomNext(), 119318998);
    // With the draw above, 134 numbers are used up before the checked RandomBelow.
    for (int i = 0; i < 133; ++i) {
        RandomNext();
    }
    EXPECT_EQ(RandomBelow(0x55555555), 748103812);
    EXPECT_EQ(RandomSelfTest(), 0);
}

TEST(RandomTest, SameSeedSameSequence) {
    RandomSeed(1234);
    int32_t first[200];
    for (int32_t &v : first) {
        v = RandomNext();
        ASSERT_GE(v, 0);
    }
    const uint32_t bits = RandomBitRegister();
    RandomSeed(1234);
    for (int32_t v : first) {
        EXPECT_EQ(RandomNext(), v);
    }
    EXPECT_EQ(RandomBitRegister(), bits);
}

TEST(RandomTest, TooSmallRangesGiveZeroWithoutDrawing) {
    RandomSeed(77);
    const int32_t expected = RandomNext();
    RandomSeed(77);
    EXPECT_EQ(RandomBelow(1), 0);
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-5), 0);
    // The first number after the seed still comes next, so the three calls above used up nothing.
    EXPECT_EQ(RandomNext(), expected);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    RandomSeed(5);
    std::set<int32_t> seenBelow2, seenRange;
    for (int i = 0; i < 500; ++i) {
        const int32_t b = RandomBelow(2);
        ASSERT_TRUE(b == 0 || b == 1);
        seenBelow2.insert(b);
        // The upper bound is excluded: 3 to 7 gives 3, 4, 5 or 6, hence four distinct values
        // below.
        const int32_t r = RandomInRange(3, 7);
        ASSERT_GE(r, 3);
        ASSERT_LE(r, 6);
        seenRange.insert(r);
        const int32_t big = RandomBelow(0x40000001);
        ASSERT_GE(big, 0);
        ASSERT_LT(big, 0x40000001);
        ASSERT_EQ(Random(10) / 10, 0);
    }
    EXPECT_EQ(seenBelow2.size(), 2u);
    EXPECT_EQ(seenRange.size(), 4u);
    // A span wider than 32 bits can hold is not drawn from.
    EXPECT_EQ(RandomInRange(std::numeric_limits<int32_t>::min(), 5),
              std::numeric_limits<int32_t>::min());
}

TEST(RandomTest, BitRegisterFeedbackAndNeverZero) {
    // The bit returned is bit 17, the only one set here. The register then shifts left to 0x40000,
    // and the feedback turns that into 0x40027.
    SetRandomBitRegister(0x20000);
    EXPECT_EQ(RandomBit(), 1);
    EXPECT_EQ(RandomBitRegister(), 0x40027u);

    // The shift pushes out the only set bit. The register must come back as 1, because an empty
    // one would yield nothing but zeros from then on.
    SetRandomBitRegister(0x80000000u);
    EXPECT_EQ(RandomBit(), 0);
    EXPECT_EQ(RandomBitRegister(), 1u);

    RandomSeed(99);
    int ones = 0;
    for (int i = 0; i < 10000; ++i) {
        ones += RandomBit();
        ASSERT_NE(RandomBitRegister(), 0u);
    }
    EXPECT_GT(ones, 0);
    EXPECT_LT(ones, 10000);
}

TEST(RandomTest, NearlyEqual) {
    // 100 and 101 differ by 1, within 2 percent of their size; 100 and 110 differ by 10, far
    // outside it.
    EXPECT_TRUE(NearlyEqual(100, 101, 0.02, 1));
    EXPECT_FALSE(NearlyEqual(100, 110, 0.02, 1));
    EXPECT_TRUE(NearlyEqual(0, 0, 0, 1));
    // Both negligible against the scale.
    EXPECT_TRUE(NearlyEqual(0.001, -0.001, 0.01, 1));
    // With the scale at 0.01 the limit is 0.01 * 0.01 = 0.0001, and 0.001 is no longer negligible.
    EXPECT_FALSE(NearlyEqual(0.001, -0.001, 0.01, 0.01));
}
