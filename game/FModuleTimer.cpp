/*
 * Keeps a closed total plus the start tick of an open span; while running_ is 0, spanStart_ is
 * stale and is not read.
 */
#include "game/FModuleTimer.h"

#include "platform/Clock.h"

FModuleTimer::FModuleTimer(int32_t startPaused) : running_(startPaused != 0 ? 0 : 1) {
    if (running_ != 0) {
        spanStart_ = platform::TickCount();
    }
}

FModuleTimer::~FModuleTimer() = default;

void FModuleTimer::Restart() {
    total_ = 0;
    spanStart_ = platform::TickCount();
    running_ = 1;
}

int32_t FModuleTimer::Pause() {
    if (running_ != 0) {
        // Unsigned subtraction survives one wrap of the counter: from 0xFFFFFFF0 to 0x10 gives 32.
        total_ += static_cast<int32_t>(platform::TickCount() - spanStart_);
        running_ = 0;
    }
    return total_;
}

void FModuleTimer::Resume() {
    spanStart_ = platform::TickCount();
    running_ = 1;
}

int32_t FModuleTimer::GetTotal() const {
    if (running_ == 0) {
        return total_;
    }
    return total_ + static_cast<int32_t>(platform::TickCount() - spanStart_);
}
