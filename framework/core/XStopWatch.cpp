/*
 * Times intervals with one field that holds a start time while the watch runs and a length once it
 * is stopped, so Start or Continue must come before Stop and GetElapsed.
 */
#include "framework/core/XStopWatch.h"

#include "platform/Clock.h"
#include "platform/Host.h"

namespace {

int32_t Now() {
    return static_cast<int32_t>(platform::TickCount());
}

} // namespace

XStopWatch::XStopWatch(int stopped) {
    if (stopped == 0) {
        Start();
    }
}

void XStopWatch::Start() {
    value_ = Now();
    running_ = 1;
}

int32_t XStopWatch::Stop() {
    // Unsigned subtraction gives the right length even across a wrap of the counter.
    value_ = static_cast<int32_t>(static_cast<uint32_t>(Now()) - static_cast<uint32_t>(value_));
    running_ = 0;
    return value_;
}

void XStopWatch::Continue() {
    // Now less the held length is a start moved back: 300 held at clock 1000 gives 700, so
    // GetElapsed returns 500 at 1200.
    value_ = static_cast<int32_t>(static_cast<uint32_t>(Now()) - static_cast<uint32_t>(value_));
    running_ = 1;
}

int32_t XStopWatch::GetElapsed() const {
    return static_cast<int32_t>(static_cast<uint32_t>(Now()) - static_cast<uint32_t>(value_));
}

uint32_t XDelay(int32_t ms) {
    const uint32_t target = platform::TickCount() + static_cast<uint32_t>(ms);
    uint32_t now = platform::TickCount();
    // Compared by signed difference, so the wrap of the counter does not end the wait early.
    while (static_cast<int32_t>(now - target) < 0) {
        platform::WaitMs(target - now);
        now = platform::TickCount();
    }
    return now;
}
