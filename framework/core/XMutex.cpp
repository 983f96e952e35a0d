/*
 * Turns the time-out into a blocking lock, a single try or a timed try, and reports failure of the
 * last two through ZThrowWaitFailed.
 */
#include "framework/core/XMutex.h"

XMutex::XMutex(bool initiallyOwned) {
    if (initiallyOwned) {
        mutex_.lock();
    }
}

void XMutex::Lock(uint32_t timeoutMs) {
    if (timeoutMs == kWaitForever) {
        mutex_.lock();
    } else if (timeoutMs == 0) {
        if (!mutex_.try_lock()) {
            ZThrowWaitFailed("a mutex", timeoutMs);
        }
    } else if (!mutex_.try_lock_for(std::chrono::milliseconds(timeoutMs))) {
        ZThrowWaitFailed("a mutex", timeoutMs);
    }
}

void XMutex::Unlock() {
    mutex_.unlock();
}
