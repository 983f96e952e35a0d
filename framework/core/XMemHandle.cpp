#include "framework/core/XMemHandle.h"

#include "framework/core/XMemoryBudget.h"
#include "framework/core/XPurgeList.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The framework's data goes through the budgeted allocator, so memory handles count against
// the budget and a purge can make room for them.
char *AllocateBytes(int32_t n) {
    return static_cast<char *>(XMemoryBudget::Global().Allocate(static_cast<size_t>(n)));
}

void FreeBytes(char *bytes) {
    XMemoryBudget::Global().Free(bytes);
}

} // namespace

ZMemBlock::ZMemBlock(int32_t n, bool clear) {
    if (n > 0) {
        // Large first allocations have the caches purged before, not after, they happen.
        EnsureFreeMemory(static_cast<uint64_t>(n));
        bytes = AllocateBytes(n);
        size = n;
        if (clear) {
            std::memset(bytes, 0, static_cast<size_t>(n));
        }
    }
    refCount = 1;
}

ZMemBlock::ZMemBlock(char *data, int32_t n, bool ownsData)
    : bytes(data), size(std::max<int32_t>(n, 0)), refCount(1), owns(ownsData) {}

ZMemBlock::~ZMemBlock() {
    if (owns && bytes != nullptr) {
        FreeBytes(bytes);
    }
}

void ZMemBlock::SetSize(int32_t n, bool clear) {
    n = std::max<int32_t>(n, 0);
    if (n == size) {
        return;
    }
    char *fresh = nullptr;
    if (n > 0) {
        fresh = AllocateBytes(n);
        if (size > 0) {
            std::memcpy(fresh, bytes, static_cast<size_t>(std::min(size, n)));
        }
        if (clear && size < n) {
            std::memset(fresh + size, 0, static_cast<size_t>(n - size));
        }
    }
    if (owns && bytes != nullptr) {
        FreeBytes(bytes);
    }
    bytes = fresh;
    size = n;
    // The new bytes were made here, so they are the block's to free, whoever supplied the old
    // ones; otherwise a resized wrapping handle would leak them.
    owns = true;
}

XMemHandle::XMemHandle(int32_t size, int32_t clear) : block_(new ZMemBlock(size, clear != 0)) {}

XMemHandle::XMemHandle(void *bytes, int32_t size, int32_t owns)
    : block_(new ZMemBlock(static_cast<char *>(bytes), size, owns != 0)) {}

XMemHandle::XMemHandle(const XMemHandle &other) : XLockable(), block_(other.block_) {
    ++block_->refCount;
}

XMemHandle &XMemHandle::operator=(const XMemHandle &other) {
    if (block_ != other.block_) {
        ZMemBlock *incoming = other.block_;
        ++incoming->refCount;
        Release();
        block_ = incoming;
    }
    return *this;
}

XMemHandle::~XMemHandle() {
    Release();
}

void XMemHandle::Release() {
    if (--block_->refCount == 0) {
        delete block_;
    }
    block_ = nullptr;
}

void XMemHandle::SetSize(int32_t size, int32_t clear) {
    block_->SetSize(size, clear != 0);
}

bool XMemHandle::IsPurgeable(int32_t) const {
    return !IsLocked();
}

void XMemHandle::DoLock(void *) {}

void XMemHandle::DoUnlock() {}
