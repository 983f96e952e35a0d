/*
 * Nested locks only move the count; the outermost pair alone reaches the hooks.
 */
#include "framework/core/XLockable.h"

void XLockable::Lock(void *context) {
    if (lockCount_ == 0) {
        DoLock(context);
    }
    ++lockCount_;
}

void XLockable::Unlock() {
    if (lockCount_ <= 0) {
        return;
    }
    if (lockCount_ == 1) {
        DoUnlock();
    }
    --lockCount_;
}
