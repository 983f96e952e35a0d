#include "framework/media/XMemHandleResourceRef.h"

#include "framework/core/XThread.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>

XMemHandleResourceRef::~XMemHandleResourceRef() {
    // A reader thread may still be writing into the handle: it must finish first. A wait that
    // times out cannot throw from here, and the handle is then left to the reader rather than
    // freed under it.
    try {
        WaitForLoad();
    } catch (const CResourceException &) {
        (void)data_.release();
    }
}

void XMemHandleResourceRef::WaitForLoad() const {
    if (!IsLoadPending()) {
        return;
    }
    const uint32_t start = platform::TickCount();
    while (IsLoadPending()) {
        if (platform::TickCount() - start > kResourceLoadTimeoutMs) {
            throw CResourceException("A resource took more than a minute to load.");
        }
        YieldThread();
    }
}

void XMemHandleResourceRef::DoLock(void *context) {
    WaitForLoad();
    XResourceRef::DoLock(context);
    if (data_ != nullptr) {
        data_->Lock(nullptr);
    }
}

void XMemHandleResourceRef::DoUnlock() {
    if (data_ != nullptr) {
        data_->Unlock();
    }
}

bool XMemHandleResourceRef::CanPurge(void * /*context*/) const {
    return data_ == nullptr || data_->IsPurgeable();
}

int64_t XMemHandleResourceRef::Purge() {
    return (data_ != nullptr ? data_->MemorySize() : 0) + kResourceRefOverhead;
}

void *XMemHandleResourceRef::GetData() {
    return data_ != nullptr ? data_->GetPtr() : nullptr;
}

const void *XMemHandleResourceRef::GetData() const {
    return data_ != nullptr ? data_->GetPtr() : nullptr;
}

bool XMemHandleResourceRef::IsLoaded() const {
    return data_ != nullptr && !IsLoadPending();
}

int32_t XMemHandleResourceRef::FreeData() {
    WaitForLoad();
    if (data_ == nullptr || IsLocked()) {
        return kNothingFreed;
    }
    const int32_t freed = data_->MemorySize();
    data_.reset();
    return freed;
}

void XMemHandleResourceRef::ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                                           XReadRangeCompletion completion, void *user) {
    int32_t copied = 0;
    if (offset >= 0 && offset < size_ && count > 0) {
        XLocker lock(this);
        copied = std::min(count, size_ - offset);
        if (const char *bytes = static_cast<const char *>(GetData())) {
            std::memcpy(destination, bytes + offset, static_cast<size_t>(copied));
        } else {
            copied = 0;
        }
    }
    if (completion != nullptr) {
        completion(static_cast<char *>(destination), copied, user);
    }
}
