#pragma once
// A mutex whose lock gives up after a time-out. Re-entrant for the owning thread, like the
// in-process mutex. A lock that times out throws CException.

#include "framework/core/ZSyncWait.h"

#include <mutex>

class XMutex {
public:
    explicit XMutex(bool initiallyOwned = false);
    virtual ~XMutex() = default;

    XMutex(const XMutex &) = delete;
    XMutex &operator=(const XMutex &) = delete;

    virtual void Lock(uint32_t timeoutMs = kWaitForever);
    virtual void Unlock();

private:
    std::recursive_timed_mutex mutex_;
};
