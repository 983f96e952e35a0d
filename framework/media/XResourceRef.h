#pragma once
// XResourceRef: one resource of one fetcher, with its data loaded on demand, shared by every
// user of that resource, and given up to the purge when nobody uses it.
//
// Users and locks are counted apart. A user is someone who holds the reference (the fetcher's
// cache is always the first; every XResource handle is another); a lock is someone reading the
// data right now. The data may be purged only while the cache is the sole user, nobody has it
// locked and its purge level is above 0: the second user forbids purging and the return to one
// user permits it again. Every load sets the purge level to 9, the level resource data is
// purged at. The first lock loads the data (through MarkLoaded, which subclasses extend); a
// purge frees it (through MarkPurged and FreeData) and the next lock loads it again.
//
// A reference is deleted when its last user leaves. An asynchronous load (LoadAsync) fills the
// data on a reader thread; the load-pending flag is the only field that thread writes besides
// the data itself, and it is atomic. Everything else belongs to the main thread.

#include "framework/core/XCompletionFunctor.h"
#include "framework/core/XPurgeable.h"

#include <atomic>
#include <cstdint>

class XPostedCallback;

// A ranged read's completion, run on the thread that finished the read: the address just past
// the bytes read, their number, and the user value given with the request.
using XReadRangeCompletion = ZWinBufComplete::Function;

// The purge level of loaded resource data.
inline constexpr int16_t kResourcePurgeLevel = 9;
// What FreeData answers when it frees nothing.
inline constexpr int32_t kNothingFreed = 40;
// What purging a reference frees besides its data: the reference's own bookkeeping.
inline constexpr int32_t kResourceRefOverhead = 32;

class XResourceRef : public XPurgeable {
public:
    explicit XResourceRef(bool purged = false);
    ~XResourceRef() override;

    void MarkPurged() override;
    void MarkLoaded() override;
    int64_t Purge() override;
    bool CanPurge(void *context) const override = 0;

    // The loaded data; valid only while the reference is locked.
    virtual void *GetData() = 0;
    virtual const void *GetData() const = 0;
    // Whether the data is stored in the other byte order.
    virtual bool IsSwapped() const { return false; }
    virtual int32_t GetSize() const = 0;
    // The second user forbids purging; see above.
    virtual void AddUser();
    // The return to one user permits purging; the last user's release deletes the reference.
    virtual void ReleaseUser();
    virtual bool IsLoaded() const = 0;
    // Frees the loaded data; answers the bytes freed, or 40 when nothing was freed.
    virtual int32_t FreeData() = 0;
    // Starts loading the data on a reader thread; the callback (or, without one, the command
    // 'ASRD' to the current target) is posted when the data is in. 0 when this reference can't
    // load that way (the caller then locks it), 1 when the data is there or on its way. The
    // reference takes the callback: one that is not posted is deleted.
    virtual int32_t LoadAsync(XPostedCallback *callback);
    // Reads `count` bytes from `offset` of the resource into `destination` and then calls
    // `completion` with the address reached, the bytes read and `user`. The base has nothing to
    // read: it completes at once with 0 bytes, so a waiting reader never hangs.
    virtual void ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                                XReadRangeCompletion completion, void *user);

    int32_t GetUserCount() const { return userCount_; }
    bool IsLoadPending() const { return loadPending_.load(std::memory_order_acquire) != 0; }

protected:
    void SetLoadPending(bool pending) {
        loadPending_.store(pending ? 1 : 0, std::memory_order_release);
    }

private:
    int32_t userCount_ = 1;
    std::atomic<int32_t> loadPending_{0};
};
