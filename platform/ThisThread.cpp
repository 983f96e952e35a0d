/*
 * Forwards each call straight to std::this_thread and keeps no state of its own.
 */
#include "platform/ThisThread.h"

#include <chrono>

namespace platform {

ThreadId CurrentThreadId() {
    return std::this_thread::get_id();
}

void SleepMs(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void YieldThread() {
    std::this_thread::yield();
}

} // namespace platform
