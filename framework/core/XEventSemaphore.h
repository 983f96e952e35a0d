#pragma once
// An event: a flag that threads wait for. Set signals it; a manual-reset event stays signalled
// and lets every waiter through until Reset, an auto-reset event lets one waiter through and
// clears itself. Pulse lets the threads waiting at that moment through (all of them, or one
// for an auto-reset event) and leaves the event clear. A wait that times out throws
// CException.

#include "framework/core/ZSyncWait.h"

#include <condition_variable>
#include <mutex>

class XEventSemaphore {
public:
    explicit XEventSemaphore(bool initiallySignalled = false, bool manualReset = false);
    virtual ~XEventSemaphore() = default;

    XEventSemaphore(const XEventSemaphore &) = delete;
    XEventSemaphore &operator=(const XEventSemaphore &) = delete;

    virtual void Wait(uint32_t timeoutMs = kWaitForever);
    virtual void Set();
    virtual void Reset();
    virtual void Pulse();

    bool IsSignalled();
    // The threads waiting now.
    int GetWaiterCount();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_;
    bool manualReset_;
    // Pulses so far, for manual-reset waiters; releases owed to auto-reset waiters.
    uint64_t pulses_ = 0;
    int pulseReleases_ = 0;
    int waiters_ = 0;
};
