#pragma once
// The purge list and the purge: how the framework gives memory back when it runs short.
//
// Every purgeable object with loaded data is in one process-wide list, newest first. A purge
// takes one object at a time, the best candidate by a fixed order: the highest purge level,
// then the least recently used, and between equals the one that joined the list later. Locked
// objects, objects of level 0 and objects whose purge permission is used up are skipped, as is
// any object whose CanPurge refuses. PurgeMemory keeps taking objects until the bytes asked for
// plus the slack have been freed or no candidate is left; an object that reports no bytes still
// counts as one, so the purge goes on past it.
//
// Purging is off until EnablePurging (the application turns it on at start-up with a slack of
// 0x40000 bytes) and off again after DisablePurging. While it is on, the budget's size handler
// and the C++ library's new handler both purge before an allocation is given up. The new
// handler is not told the size that failed: it purges the slack's worth each time it is called,
// and the library calls it again for as long as the request still does not fit, so a large
// request purges in steps until it fits or nothing is left to purge.
//
// Threads: the list's links are kept under a lock, so objects may join and leave from any
// thread. The purge itself runs only on the thread that turned purging on (the UI thread, the
// only one that uses framework objects): purging an object means calling into it, which another
// thread must not do. On any other thread a purge frees nothing, and the allocation that asked
// for it goes ahead or fails on its own.

#include <cstddef>
#include <cstdint>
#include <mutex>

class XPurgeable;

class XPurgeList {
public:
    static XPurgeList &Get();

    // Links the object at the front; nothing while purging is off. Answers whether the object is
    // in the list now.
    bool Join(XPurgeable *object);
    // Unlinks the object when it is linked.
    void Leave(XPurgeable *object);
    // Number of linked objects.
    uint32_t GetCount() const;
    bool IsEnabled() const;

    // The best candidate for the given context, or null.
    XPurgeable *ChooseCandidate(void *context) const;

private:
    friend void EnablePurging(uint64_t slack);
    friend void DisablePurging();

    void UnlinkAll();

    mutable std::recursive_mutex mutex_;
    XPurgeable *head_ = nullptr;
    uint32_t count_ = 0;
    bool enabled_ = false;
};

// Bytes the heap-error purge frees before the failed allocation is retried.
constexpr uint64_t kHeapErrorPurgeTarget = 512000;
// Requests below this size never make EnsureFreeMemory look at free memory.
constexpr uint64_t kEnsureFreeThreshold = 0x10000;
// The free memory EnsureFreeMemory wants beyond the request.
constexpr uint64_t kEnsureFreeReserve = 0x40000;

// Turns purging on with `slack` bytes added to every purge request, and installs the purging
// handlers (keeping the ones they replace).
void EnablePurging(uint64_t slack);
// Puts the kept handlers back and empties the list (the objects are not told).
void DisablePurging();
bool IsPurgingEnabled();

// Purges until bytes + slack are freed or nothing more can be; answers the bytes freed.
// A purge asked for while one is running frees nothing.
uint64_t PurgeMemory(uint64_t bytes);
// Purges the single best candidate; answers the bytes it freed (at least 1), or 0 for none.
uint64_t PurgeOne(void *context);
// The budget's size handler: purges for the size; 1 when that freed anything, else the kept
// handler's answer (0 when none).
int PurgingNewHandler(std::size_t size);
// The heap's error path: single purges until 512,000 bytes are freed or one frees nothing.
uint64_t HeapErrorHandler();
// Before a large allocation: -1 when `bytes` + 0x40000 are free (or the request is under
// 64 KB); otherwise purges the shortfall and answers the bytes purged plus the free memory
// measured before.
int64_t EnsureFreeMemory(uint64_t bytes);
