#pragma once
// A counting semaphore with a maximum count. Lock takes one unit, waiting up to the time-out
// (a time-out throws CException); Unlock gives units back.

#include "framework/core/ZSyncWait.h"

#include <condition_variable>
#include <mutex>

class XSemaphore {
public:
    XSemaphore(int32_t initialCount, int32_t maximumCount);
    virtual ~XSemaphore() = default;

    XSemaphore(const XSemaphore &) = delete;
    XSemaphore &operator=(const XSemaphore &) = delete;

    virtual void Lock(uint32_t timeoutMs = kWaitForever);
    // Gives `count` units back; 0, changing nothing, when that would pass the maximum.
    virtual int Unlock(int32_t count = 1);

    int32_t GetCount();

private:
    std::mutex mutex_;
    std::condition_variable available_;
    int32_t count_;
    int32_t maximum_;
};
