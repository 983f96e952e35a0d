#pragma once
// Installs a settable millisecond clock as the process clock for the life of the object,
// and puts the previous clock back afterwards.

#include "platform/Clock.h"

#include <cstdint>

namespace testsupport {

class TestClock {
public:
    explicit TestClock(uint32_t start = 1000) : clock_(start) {
        previous_ = platform::SetClock(&clock_);
    }
    ~TestClock() { platform::SetClock(previous_); }
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    uint32_t Now() const { return clock_.NowMs(); }
    void Set(uint32_t ms) { clock_.Set(ms); }
    void Advance(uint32_t ms) { clock_.Advance(ms); }

private:
    platform::SettableClock clock_;
    platform::Clock *previous_ = nullptr;
};

} // namespace testsupport
