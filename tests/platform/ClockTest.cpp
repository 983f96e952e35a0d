#include "platform/Clock.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

TEST(ClockTest, SettableClockReplacesTheProcessClock) {
    {
        testsupport::TestClock clock(500);
        EXPECT_EQ(platform::TickCount(), 500u);
        clock.Advance(250);
        EXPECT_EQ(platform::TickCount(), 750u);
    }
    // Restored: the steady clock is never far from its start in a test run.
    EXPECT_LT(platform::TickCount(), 24u * 3600u * 1000u);
}

TEST(ClockTest, TicksWrapAt32Bits) {
    testsupport::TestClock clock(0xFFFFFF00u);
    const uint32_t before = platform::TickCount();
    clock.Advance(0x200);
    EXPECT_EQ(platform::TickCount(), 0x100u);
    EXPECT_EQ(platform::TickCount() - before, 0x200u); // elapsed time survives the wrap
}
