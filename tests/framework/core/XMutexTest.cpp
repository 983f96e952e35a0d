#include "framework/core/XMutex.h"
#include "framework/core/XInProcessMutex.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

// Whether another thread could take the mutex at once.
bool OtherThreadCanLock(XMutex &mutex) {
    bool locked = false;
    std::thread other([&] {
        try {
            mutex.Lock(0);
            locked = true;
            mutex.Unlock();
        } catch (const CException &) {
        }
    });
    other.join();
    return locked;
}

TEST(XMutexTest, InProcessMutexIsReentrantForItsOwner) {
    XInProcessMutex mutex(true);
    mutex.Lock();
    mutex.Unlock();
    mutex.Unlock();
    // Fully released by its owner: another thread can take it.
    bool taken = false;
    std::thread other([&] {
        std::scoped_lock lock(mutex);
        taken = true;
    });
    other.join();
    EXPECT_TRUE(taken);
}

TEST(XMutexTest, TimedLockThrowsWhileAnotherThreadOwnsIt) {
    XMutex mutex(true);
    EXPECT_FALSE(OtherThreadCanLock(mutex));
    mutex.Lock(0); // re-entrant for the owner
    mutex.Unlock();
    mutex.Unlock();
    EXPECT_TRUE(OtherThreadCanLock(mutex));
}

} // namespace
