/*
 * Exercises an event that blocks threads, in its auto-reset and manual-reset forms. Waits with a
 * zero timeout probe the state from the test thread and throw CException while the event is clear.
 * The pulse test parks real threads first, then checks that they are released and that nothing
 * stays signalled.
 */
#include "framework/core/XEventSemaphore.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// A pulse reaches only threads already blocked, so the tests poll the waiter count first; a pulse
// sent too early would be lost and join() would hang.
bool WaitForWaiters(XEventSemaphore &event, int count) {
    return testsupport::WaitUntil([&] { return event.GetWaiterCount() >= count; });
}

TEST(XEventSemaphoreTest, AutoResetLetsOneWaitThrough) {
    XEventSemaphore event(true, false);
    event.Wait(0);
    EXPECT_FALSE(event.IsSignalled());
    EXPECT_THROW(event.Wait(0), CException);
    event.Set();
    event.Wait(0);
}

TEST(XEventSemaphoreTest, ManualResetStaysSignalledUntilReset) {
    XEventSemaphore event(false, true);
    EXPECT_THROW(event.Wait(0), CException);
    event.Set();
    event.Wait(0);
    event.Wait(0);
    event.Reset();
    EXPECT_THROW(event.Wait(0), CException);
}

TEST(XEventSemaphoreTest, PulseReleasesOnlyThoseWaitingAndLeavesItClear) {
    XEventSemaphore manual(false, true);
    manual.Pulse();
    EXPECT_THROW(manual.Wait(0), CException) << "nobody waited: the pulse is lost";

    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] { manual.Wait(); });
    }
    ASSERT_TRUE(WaitForWaiters(manual, 3));
    manual.Pulse();
    for (auto &t : waiters) {
        t.join();
    }
    EXPECT_FALSE(manual.IsSignalled());

    XEventSemaphore autoReset(false, false);
    std::thread first([&] { autoReset.Wait(); });
    ASSERT_TRUE(WaitForWaiters(autoReset, 1));
    autoReset.Pulse();
    first.join();
    EXPECT_THROW(autoReset.Wait(0), CException);
}

} // namespace
