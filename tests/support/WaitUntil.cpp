/*
 * Polls a condition against a steady-clock deadline, which changes to the system time cannot move.
 */
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <thread>

namespace testsupport {

bool WaitUntil(const std::function<bool()> &done, double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(seconds));
    while (!done()) {
        if (Clock::now() >= deadline) {
            // The condition may have come true since the loop's check, so ask once more.
            return done();
        }
        std::this_thread::yield();
    }
    return true;
}

} // namespace testsupport
