#pragma once
// What the synchronisation objects share: the time-out convention and the failure they throw.

#include "platform/Exceptions.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

// A time-out that never ends.
constexpr uint32_t kWaitForever = 0xFFFFFFFF;

// Waits on `cv` until `ready` holds or `timeoutMs` has passed; whether it holds.
template <typename Ready>
bool ZWaitFor(std::condition_variable &cv, std::unique_lock<std::mutex> &lock, uint32_t timeoutMs,
              Ready ready) {
    if (timeoutMs == kWaitForever) {
        cv.wait(lock, ready);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

// A lock or wait that did not succeed in its time.
[[noreturn]] inline void ZThrowWaitFailed(const char *what, uint32_t timeoutMs) {
    throw CException("Gave up waiting for " + std::string(what) + " after " +
                     std::to_string(timeoutMs) + " ms.");
}
