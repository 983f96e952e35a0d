/*
 * Checks the counting limits of a semaphore on one thread, then the wake-up of a second thread.
 */
#include "framework/core/XSemaphore.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(XSemaphoreTest, CountsBetweenZeroAndItsMaximum) {
    XSemaphore semaphore(1, 2);
    semaphore.Lock(0);
    EXPECT_EQ(semaphore.GetCount(), 0);
    EXPECT_THROW(semaphore.Lock(0), CException);
    EXPECT_EQ(semaphore.Unlock(2), 1);
    // A count of 2 plus 1 would exceed the maximum of 2, so the call answers 0 and changes
    // nothing.
    EXPECT_EQ(semaphore.Unlock(1), 0) << "past the maximum";
    EXPECT_EQ(semaphore.Unlock(0), 0);
    EXPECT_EQ(semaphore.GetCount(), 2);
}

TEST(XSemaphoreTest, UnlockReleasesAWaitingThread) {
    XSemaphore semaphore(0, 1);
    std::thread waiter([&] { semaphore.Lock(); });
    EXPECT_EQ(semaphore.Unlock(), 1);
    waiter.join();
    // Holds whichever thread runs first.
    EXPECT_EQ(semaphore.GetCount(), 0);
}

} // namespace
