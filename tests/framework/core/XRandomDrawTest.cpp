/*
 * Checks an order of draws over an integer range, either shuffled by the shared random generator,
 * which the tests reseed to make results repeatable, or replayed from a stored list of offsets.
 */
#include "framework/core/XRandomDraw.h"

#include "framework/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<int32_t> Values(const XRandomDraw &draw, int32_t n) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < n; ++i) {
        v.push_back(draw.GetValue(i));
    }
    return v;
}

TEST(XRandomDrawTest, DrawsAPermutationOfTheRange) {
    struct Case {
        int32_t low, high, count;
        std::vector<int32_t> sorted; // the values, sorted
    };
    // The larger of the range's size and count decides how many values there are, counted up from
    // low: 10 to 12 with count 2 still gives three, while 0 to 1 with count 4 gives 0 to 3.
    const Case cases[] = {{0, 4, 0, {0, 1, 2, 3, 4}},
                          {10, 12, 2, {10, 11, 12}},
                          {7, 3, 0, {7}}, // high below low counts as low
                          {0, 1, 4, {0, 1, 2, 3}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.low);
        RandomSeed(5);
        const XRandomDraw draw(c.low, c.high, c.count);
        std::vector<int32_t> values = Values(draw, draw.GetCount());
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, c.sorted);
    }
    // Seeded draws repeat; other seeds give other orders of a long range.
    RandomSeed(42);
    const std::vector<int32_t> a = Values(XRandomDraw(0, 49, 0), 50);
    RandomSeed(42);
    EXPECT_EQ(Values(XRandomDraw(0, 49, 0), 50), a);
    RandomSeed(43);
    EXPECT_NE(Values(XRandomDraw(0, 49, 0), 50), a);
}

TEST(XRandomDrawTest, AStoredOrderReplaysAndReadsOffsetZeroOutsideIt) {
    XHandleArray<int32_t> stored;
    for (int32_t v : {2, 0, 1}) {
        stored.Add(v);
    }
    // Stored entries are offsets from the base: 100 + 2 gives 102. An index outside them yields
    // the base itself.
    const XRandomDraw draw(stored, 100);
    EXPECT_EQ(Values(draw, 3), (std::vector<int32_t>{102, 100, 101}));
    EXPECT_EQ(draw.GetValue(3), 100);
    EXPECT_EQ(draw.GetValue(-1), 100);
}

} // namespace
