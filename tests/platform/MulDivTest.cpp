// MulDiv as the system answers it: halves round away from zero, whatever the signs; a zero
// divisor or a result beyond 32 bits gives -1.

#include "platform/MulDiv.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(MulDivTest, RoundsHalvesAwayFromZeroAndFailsAsTheSystemDoes) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t a, b, c, result;
    } cases[] = {
        {50, 7, 100, 4}, {-50, 7, 100, -4},  {50, 7, -100, -4},  {-50, -7, 100, 4},
        {4, 100, 7, 57}, {13, 100, 1300, 1}, {2, 100, 400, 1},   {1, 100, 400, 0},
        {6, 100, 0, -1}, {kMax, 2, 1, -1},   {kMax, 2, 2, kMax}, {0, 5, 3, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " " << c.b << " " << c.c;
    }
    static_assert(MulDiv(7, 1, 2) == 4);
}

} // namespace
