#pragma once
// The one clock. Every time the framework reads comes from here, so a test can replace the
// clock with a settable one and say "advance 500 ms" instead of sleeping.
//
// Times are milliseconds in an unsigned 32-bit counter that wraps after about 49.7 days, like
// the tick counter the framework was written against; compare times by subtracting them as
// unsigned numbers, never with < or >.

#include <atomic>
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() const = 0;
};

// Milliseconds of the steady clock since the first call in this process.
class SteadyClock final : public Clock {
public:
    uint32_t NowMs() const override;
};

// A clock that moves only when told. Safe to read from other threads.
class SettableClock final : public Clock {
public:
    explicit SettableClock(uint32_t start = 0) : now_(start) {}
    uint32_t NowMs() const override { return now_.load(std::memory_order_acquire); }
    void Set(uint32_t ms) { now_.store(ms, std::memory_order_release); }
    void Advance(uint32_t ms) { now_.fetch_add(ms, std::memory_order_acq_rel); }

private:
    std::atomic<uint32_t> now_;
};

// The process clock's current tick, in milliseconds with the 32-bit wrap.
uint32_t TickCount();

// The clock TickCount reads. Installing a clock is for tests and for the host at start-up;
// it returns the previous clock (null to restore the steady clock).
Clock *SetClock(Clock *clock);

} // namespace platform
