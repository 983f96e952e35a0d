/*
 * Counts holders atomically; the thread whose Release brings the count to zero runs Dispose before
 * Release returns.
 */
#include "framework/core/XReferenceCounted.h"

void XReferenceCounted::AddRef() {
    if (refCount_.fetch_add(1, std::memory_order_acq_rel) + 1 == 1) {
        OnFirstReference();
    }
}

void XReferenceCounted::Release() {
    if (refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1 == 0) {
        Dispose();
    }
}

void XReferenceCounted::Dispose() {
    delete this;
}
