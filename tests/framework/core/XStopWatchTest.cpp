/*
 * Runs the stopwatch and the delay on clocks that the tests control, so elapsed times can be
 * compared exactly.
 */
#include "framework/core/XStopWatch.h"
#include "platform/HeadlessHost.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

namespace {

TEST(XStopWatchTest, StopAndContinueAddUpTheRunningTime) {
    testsupport::TestClock clock(5000);
    XStopWatch watch(1);
    EXPECT_FALSE(watch.IsRunning());
    watch.Start();
    clock.Advance(50);
    EXPECT_EQ(watch.GetElapsed(), 50);
    EXPECT_EQ(watch.Stop(), 50);
    EXPECT_EQ(watch.GetValue(), 50);
    // Time that passes while the watch is stopped does not count: 50 + 30 gives 80, without these
    // 20.
    clock.Advance(20);
    watch.Continue();
    clock.Advance(30);
    EXPECT_EQ(watch.Stop(), 80);
}

TEST(XStopWatchTest, RunsFromConstructionAcrossTheClockWrap) {
    testsupport::TestClock clock(0xFFFFFFF0u);
    XStopWatch watch;
    EXPECT_TRUE(watch.IsRunning());
    // The clock wraps from 0xFFFFFFF0 to 0x20; unsigned subtraction of the start still gives 0x30.
    clock.Advance(0x30);
    EXPECT_EQ(watch.GetElapsed(), 0x30);
}

TEST(XDelayTest, ZeroReturnsAtOnce) {
    testsupport::TestClock clock(777);
    EXPECT_EQ(XDelay(0), 777u);
}

TEST(XDelayTest, WaitsThroughTheHostWithoutHandlingMessages) {
    platform::HeadlessHost host(2000);
    // Posted before the delay, so a delay that pumped messages would consume it.
    host.PostMessage(platform::WM_KEYDOWN, 0x20, 0);
    EXPECT_EQ(XDelay(66), 2066u);
    EXPECT_EQ(host.Now(), 2066u);
    EXPECT_TRUE(host.PumpMessage()) << "the message still waited after the delay";
}

} // namespace
