/*
 * Lock waits under the mutex for a positive count, then takes one; Unlock adds units and wakes the
 * waiters.
 */
#include "framework/core/XSemaphore.h"

XSemaphore::XSemaphore(int32_t initialCount, int32_t maximumCount)
    : count_(initialCount), maximum_(maximumCount) {}

void XSemaphore::Lock(uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    if (!ZWaitFor(available_, lock, timeoutMs, [this] { return count_ > 0; })) {
        ZThrowWaitFailed("a semaphore", timeoutMs);
    }
    --count_;
}

int XSemaphore::Unlock(int32_t count) {
    {
        std::scoped_lock lock(mutex_);
        // Subtracting keeps a huge count from overflowing a sum; at 3 of 5, 2 fits and 3 is
        // refused.
        if (count <= 0 || count > maximum_ - count_) {
            return 0;
        }
        count_ += count;
    }
    available_.notify_all();
    return 1;
}

int32_t XSemaphore::GetCount() {
    std::scoped_lock lock(mutex_);
    return count_;
}
