#pragma once
// The memory budget: how much framework-owned data may be held before the caches are purged.
//
// Framework-owned data (memory handles, resource data, purgeable objects, shared pointer
// blocks) is allocated here rather than with the global operator new, which stays the C++
// library's own: other libraries share the process, and a size header in front of every block
// of theirs would cost them the alignment operator new must give. Each block carries a header
// of one maximal alignment unit holding its size, so Free needs no size and the running total
// stays exact.
//
// At the first allocation the budget is chosen from the machine's free memory (the platform
// probe): 5 MB for up to 15 MB free, 16 MB for up to 33 MB, 20 MB from 33 MB on. The figure is
// 64-bit; a figure of 0 (unreadable) is not kept, so the next allocation measures again. The
// program's settings then limit that choice (SetLimits): the budget is held to the cap, then
// raised to the floor, and never exceeds the pool's ceiling; a limit of 0 is no limit. While
// the running total is above the budget, every allocation first purges the caches for the
// excess plus 1 MB; when free memory is then under 3 MB it purges as much as the whole total,
// and refuses the request when even that leaves less than 3 MB free.
//
// A block the pool cannot give goes through two failure paths before the request is refused:
// the heap-error purge (single objects purged until 512,000 bytes are freed or nothing more can
// be, then one retry), then the size handler (the purge list installs one that purges for the
// request and asks for another try). Every refusal is CMemoryException.
//
// An allocation must not start while the same thread is already inside one: a purge run by an
// allocation must not allocate. That guard is per thread, so reader threads allocate freely
// beside the UI thread; the counters are kept under a lock. Purging itself happens only on the
// thread that turned purging on (see XPurgeList.h).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

// Where the budget's blocks come from. The default pool is the C heap; tests install one that
// refuses.
class XMemoryPool {
public:
    virtual ~XMemoryPool() = default;
    // A block of `bytes` bytes aligned for any object, or null when there is none.
    virtual void *Get(std::size_t bytes) = 0;
    virtual void Release(void *block) = 0;

    static XMemoryPool &Default();
};

class XMemoryBudget {
public:
    // Called with the size the pool refused; non-zero asks for another try.
    using SizeHandler = int (*)(std::size_t size);

    static constexpr uint64_t kSmallBudget = 5242880;   // 5 MB
    static constexpr uint64_t kMediumBudget = 16777216; // 16 MB
    static constexpr uint64_t kLargeBudget = 20971520;  // 20 MB
    static constexpr uint64_t kSmallFigure = 15728640;  // up to this: the small budget
    static constexpr uint64_t kLargeFigure = 34603008;  // from this: the large budget
    static constexpr uint64_t kPurgeMargin = 1048576;   // purged beyond the excess
    static constexpr uint64_t kMinimumFree = 3145728;   // less free than this refuses
    static constexpr std::size_t kHeaderSize = alignof(std::max_align_t);

    // A budget drawing on `pool` (null: the default pool). The framework uses Global(); tests
    // make their own to watch the budget being chosen.
    explicit XMemoryBudget(XMemoryPool *pool = nullptr);
    XMemoryBudget(const XMemoryBudget &) = delete;
    XMemoryBudget &operator=(const XMemoryBudget &) = delete;

    static XMemoryBudget &Global();

    // `size` usable bytes aligned for any object; size 0 gives a distinct block. Throws
    // CMemoryException.
    void *Allocate(std::size_t size);
    // Gives back a block from Allocate; null does nothing.
    void Free(void *block) noexcept;
    // `size` bytes from the pool through both failure paths; null when they give up.
    void *AllocateFromPool(std::size_t size);
    // Installs the size handler and answers the one it replaces.
    SizeHandler SetNewHandler(SizeHandler handler);

    // Bytes held by live blocks (headers not counted).
    uint64_t GetTotal() const;
    // 0 until the first allocation.
    uint64_t GetBudget() const;
    // The free memory measured for the budget; 0 until measured.
    uint64_t GetMemoryFigure() const;

    // The budget for a free-memory figure.
    static uint64_t ChooseBudget(uint64_t figure);
    // Limits the budget chosen from the free memory, at once when it has been chosen already:
    // at most `cap`, then at least `floor`, and never above `ceiling`. 0 is no limit.
    void SetLimits(uint64_t floor, uint64_t cap, uint64_t ceiling);
    // `sized` held to the cap, raised to the floor, then held to the ceiling (0: no limit).
    static uint64_t LimitBudget(uint64_t sized, uint64_t floor, uint64_t cap, uint64_t ceiling);

private:
    void ChooseBudgetOnce();

    XMemoryPool *pool_;
    mutable std::mutex mutex_;
    uint64_t total_ = 0;
    uint64_t figure_ = 0;
    uint64_t budget_ = 0;
    uint64_t floor_ = 0;
    uint64_t cap_ = 0;
    uint64_t ceiling_ = 0;
    std::atomic<SizeHandler> handler_{nullptr};
};
