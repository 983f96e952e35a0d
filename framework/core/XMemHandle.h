#pragma once
// A handle on a run of raw bytes: resource data, parser text, the bytes behind handle streams,
// preference blobs, sound data.
//
// Handles are small values passed and returned by copy everywhere, so a copy never copies
// bytes: every copy shares one block descriptor (ZMemBlock) and sees the same bytes, address
// and size, and a resize through any copy is seen by all of them. There is no copy on write.
// The block, and its bytes when it owns them, go away with the last handle that shares it.
//
// The handle is lockable so that it fits the framework's rule that data is used between a lock
// and an unlock (usually through XLocker), but its bytes never move while it exists except
// through SetSize: the lock only counts, and each copy keeps its own count.
//
// Nothing here is thread-safe: handles are made, copied, resized and destroyed on the main
// thread. A reader thread may fill the bytes of a handle the main thread made and locked, as
// long as the main thread leaves the handle alone until the read is over.

#include "framework/core/XLockable.h"

#include <cstdint>

// The descriptor that the copies of a handle share.
struct ZMemBlock {
    char *bytes = nullptr; // null when size is 0
    int32_t size = 0;
    int32_t refCount = 0;
    bool owns = true; // frees `bytes` at its end and when a resize replaces them

    // Makes `n` bytes (none for n <= 0), zero-filled when `clear` is set.
    ZMemBlock(int32_t n, bool clear);
    // Wraps bytes the caller already holds.
    ZMemBlock(char *bytes, int32_t size, bool owns);
    ~ZMemBlock();
    ZMemBlock(const ZMemBlock &) = delete;
    ZMemBlock &operator=(const ZMemBlock &) = delete;

    // Resizes to `n` bytes keeping the leading min(old, n) bytes; with `clear`, a grown tail is
    // zeroed. The same size changes nothing. Bytes the block allocates are its own.
    void SetSize(int32_t n, bool clear);
};

class XMemHandle : public XLockable {
public:
    // A new block of `size` bytes (none for 0 or less), zero-filled when `clear` is non-zero.
    explicit XMemHandle(int32_t size = 0, int32_t clear = 0);
    // A new block over bytes the caller holds; with `owns` zero the handle never frees them,
    // with `owns` non-zero it takes them over, and they must come from the memory budget
    // (XMemoryBudget::Global().Allocate).
    XMemHandle(void *bytes, int32_t size, int32_t owns);
    // Shares the other handle's block; the lock count starts at 0.
    XMemHandle(const XMemHandle &other);
    // Shares the other handle's block (nothing happens when they already share one). The lock
    // count is not touched.
    XMemHandle &operator=(const XMemHandle &other);
    ~XMemHandle() override;

    char *GetPtr() const { return block_->bytes; }
    int32_t GetSize() const { return block_->size; }
    void SetSize(int32_t size, int32_t clear = 0);

    // What a purgeable owner asks of its data: purgeable while unlocked, and its size.
    bool IsPurgeable(int32_t level = 0) const;
    bool CanPurge(int32_t level = 0) const { return IsPurgeable(level); }
    int32_t MemorySize() const { return GetSize(); }
    int32_t GetPurgeSize() const { return GetSize(); }

    // How many handles share this handle's block.
    int32_t ShareCount() const { return block_->refCount; }
    bool SharesBlockWith(const XMemHandle &other) const { return block_ == other.block_; }

protected:
    void DoLock(void *context) override;
    void DoUnlock() override;

private:
    void Release();

    ZMemBlock *block_;
};
