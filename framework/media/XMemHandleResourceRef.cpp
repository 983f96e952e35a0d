#include "framework/media/XMemHandleResourceRef.h"

#include "framework/core/XCmdTarget.h"
#include "framework/core/XFile.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XPostedCmd.h"
#include "framework/core/XThread.h"
#include "framework/core/ZReadStreamThread.h"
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
        // Every reader gone and the load still pending: its reader was cancelled (the program
        // is closing) and the load will never finish, so there is nothing to wait for.
        if (ZReadStreamThread::PendingReadCount() == 0 && IsLoadPending()) {
            throw CResourceException("A resource's load was cancelled before it finished.");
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
        completion(static_cast<char *>(destination) + copied, copied, user);
    }
}

int32_t XMemHandleResourceRef::BeginAsyncLoad(XPostedCallback *callback,
                                              const AsyncReadStarter &start) {
    std::unique_ptr<XPostedCallback> owned(callback);
    if (data_ != nullptr) {
        return 1;
    }
    // The base's load bookkeeping only: the data comes from the reader, not from a
    // subclass's synchronous load.
    XResourceRef::MarkLoaded();
    SetPurgeLevel(kResourcePurgeLevel);
    SetLoadPending(true);
    data_ = std::make_unique<XMemHandle>(size_);
    data_->Lock(nullptr);
    if (owned == nullptr) {
        owned = std::make_unique<XPostedCmd>(XCmdTarget::GetCurrentTarget(), kAsyncReadDoneCommand);
    }
    try {
        start(data_->GetPtr(), std::move(owned));
    } catch (const CException &) {
        // Nothing was started: no reader will ever finish this load, so it is not left
        // pending (a lock would wait a minute for it). The caller loads by locking instead.
        data_.reset();
        SetLoadPending(false);
        return 0;
    } catch (...) {
        data_.reset();
        SetLoadPending(false);
        throw;
    }
    return 1;
}

void XMemHandleResourceRef::FinishAsyncLoad() {
    // On the reader thread; the main thread leaves the handle alone until the flag clears,
    // and after that this reference may be gone, so the flag goes last.
    if (data_ != nullptr) {
        data_->Unlock();
    }
    SetLoadPending(false);
}

void XMemHandleResourceRef::StartFileRead(const XFileReader &reader, int64_t offset,
                                          void *destination, int32_t count,
                                          std::unique_ptr<XCompletionFunctor> completion) {
    // A positioned stream of its own: the reader thread never moves a position the main
    // thread uses.
    ZReadStreamThread::Start(std::make_unique<XInFileStream>(reader, offset),
                             static_cast<char *>(destination), count, std::move(completion));
}
