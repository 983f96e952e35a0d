/*
 * Forwards to a std::recursive_mutex; a lock taken through lockNow needs its own Unlock.
 */
#include "framework/core/XInProcessMutex.h"

XInProcessMutex::XInProcessMutex(bool lockNow) {
    if (lockNow) {
        mutex_.lock();
    }
}

XInProcessMutex::~XInProcessMutex() = default;

void XInProcessMutex::Lock() {
    mutex_.lock();
}

void XInProcessMutex::Unlock() {
    mutex_.unlock();
}
