/*
 * Blocks threads on a flag and pulse counters guarded by one mutex. Set and Pulse change that
 * state under the lock and notify after releasing it; every woken waiter rechecks its own
 * condition, so waking them all releases only those entitled to go.
 */
#include "framework/core/XEventSemaphore.h"

#include <algorithm>

XEventSemaphore::XEventSemaphore(bool initiallySignalled, bool manualReset)
    : signalled_(initiallySignalled), manualReset_(manualReset) {}

void XEventSemaphore::Wait(uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    // A manual-reset waiter leaves once the count differs from this snapshot, so a pulse from
    // before its wait cannot release it.
    const uint64_t pulsesSeen = pulses_;
    ++waiters_;
    const bool released = ZWaitFor(changed_, lock, timeoutMs, [&] {
        return signalled_ || (manualReset_ ? pulses_ != pulsesSeen : pulseReleases_ > 0);
    });
    --waiters_;
    if (!released) {
        // Releases owed to waiters that gave up go with them.
        pulseReleases_ = std::min(pulseReleases_, waiters_);
        ZThrowWaitFailed("an event", timeoutMs);
    }
    if (manualReset_) {
        return;
    }
    if (signalled_) {
        signalled_ = false;
    } else {
        --pulseReleases_;
    }
}

void XEventSemaphore::Set() {
    {
        std::scoped_lock lock(mutex_);
        signalled_ = true;
    }
    changed_.notify_all();
}

void XEventSemaphore::Reset() {
    std::scoped_lock lock(mutex_);
    signalled_ = false;
}

void XEventSemaphore::Pulse() {
    {
        std::scoped_lock lock(mutex_);
        signalled_ = false;
        if (manualReset_) {
            ++pulses_;
        } else if (waiters_ > pulseReleases_) {
            // Releases never exceed waiters: with two waiting, a third pulse adds nothing.
            ++pulseReleases_;
        }
    }
    changed_.notify_all();
}

bool XEventSemaphore::IsSignalled() {
    std::scoped_lock lock(mutex_);
    return signalled_;
}

int XEventSemaphore::GetWaiterCount() {
    std::scoped_lock lock(mutex_);
    return waiters_;
}
