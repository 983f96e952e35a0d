/*
 * Routes each tick read through one atomic pointer: TickCount asks the installed clock, or a
 * function-local steady clock while that pointer is null.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {

namespace {

SteadyClock &DefaultClock() {
    static SteadyClock clock;
    return clock;
}

std::atomic<Clock *> gClock{nullptr};

} // namespace

uint32_t SteadyClock::NowMs() const {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
    // Keeps the low 32 bits, so an elapsed 4294967301 ms reads as 5.
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed));
}

uint32_t TickCount() {
    Clock *clock = gClock.load(std::memory_order_acquire);
    return clock != nullptr ? clock->NowMs() : DefaultClock().NowMs();
}

Clock *SetClock(Clock *clock) {
    return gClock.exchange(clock, std::memory_order_acq_rel);
}

} // namespace platform
