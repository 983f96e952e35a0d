/*
 * Hands out heap blocks with a size header in front and keeps a running total that decides when
 * the caches are purged. Allocate settles the budget, purges if the total is already above it,
 * takes a block from the pool and adds its size; Free reads the header and takes the same size off
 * again. The mutex covers only the counters and limits and is released before any purge, probe or
 * pool call, because Free needs it too.
 */
#include "framework/core/XMemoryBudget.h"

#include "framework/core/XPurgeList.h"
#include "framework/core/XSysInfo.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class HeapPool final : public XMemoryPool {
public:
    // malloc(0) may answer null, which would look like a full heap, so an empty request asks for
    // one byte.
    void *Get(std::size_t bytes) override { return std::malloc(bytes != 0 ? bytes : 1); }
    void Release(void *block) override { std::free(block); }
};

// Allocations in progress on this thread.
thread_local int tAllocating = 0;

class AllocationGuard {
public:
    AllocationGuard() {
        if (tAllocating > 0) {
            throw CMemoryException("Memory was requested while the caches were being purged to "
                                   "make room; the request was refused.");
        }
        // Counted only after the check: a refused guard throws before this, its destructor does
        // not run, and the outer allocation's count stays right.
        ++tAllocating;
    }
    ~AllocationGuard() { --tAllocating; }
    AllocationGuard(const AllocationGuard &) = delete;
    AllocationGuard &operator=(const AllocationGuard &) = delete;
};

} // namespace

XMemoryPool &XMemoryPool::Default() {
    static HeapPool pool;
    return pool;
}

XMemoryBudget::XMemoryBudget(XMemoryPool *pool)
    : pool_(pool != nullptr ? pool : &XMemoryPool::Default()) {}

XMemoryBudget &XMemoryBudget::Global() {
    static XMemoryBudget budget;
    return budget;
}

uint64_t XMemoryBudget::ChooseBudget(uint64_t figure) {
    if (figure <= kSmallFigure) {
        return kSmallBudget;
    }
    // A figure between 32 MB and 33 MB belongs with the smaller machines.
    return figure < kLargeFigure ? kMediumBudget : kLargeBudget;
}

uint64_t XMemoryBudget::LimitBudget(uint64_t sized, uint64_t floor, uint64_t cap,
                                    uint64_t ceiling) {
    // The later limit wins. With 20 MB chosen, a cap of 16, a floor of 18 and a ceiling of 17, the
    // steps give 16, then 18, then 17.
    if (cap != 0) {
        sized = std::min(sized, cap);
    }
    if (floor != 0) {
        sized = std::max(sized, floor);
    }
    if (ceiling != 0) {
        sized = std::min(sized, ceiling);
    }
    return sized;
}

void XMemoryBudget::SetLimits(uint64_t floor, uint64_t cap, uint64_t ceiling) {
    std::lock_guard<std::mutex> lock(mutex_);
    floor_ = floor;
    cap_ = cap;
    ceiling_ = ceiling;
    // Starts again from the measured figure, not from the limited budget, so a loosened limit can
    // raise the budget again.
    if (budget_ != 0) {
        budget_ = LimitBudget(ChooseBudget(figure_), floor_, cap_, ceiling_);
    }
}

void XMemoryBudget::ChooseBudgetOnce() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (figure_ != 0) {
            return;
        }
    }
    const uint64_t figure = XSysInfo().GetAvailableMemory();
    std::lock_guard<std::mutex> lock(mutex_);
    // The probe ran without the lock, so another thread may have stored its figure meanwhile; the
    // first non-zero one stays.
    if (figure_ == 0) {
        budget_ = LimitBudget(ChooseBudget(figure), floor_, cap_, ceiling_);
        figure_ = figure; // 0 stays 0, so the next allocation measures again
    }
}

void *XMemoryBudget::Allocate(std::size_t size) {
    // Keeps size + kHeaderSize from wrapping round to a tiny request.
    if (size > SIZE_MAX - kHeaderSize) {
        throw CMemoryException("A memory request of " + std::to_string(size) +
                               " bytes is larger than this machine can address.");
    }
    ChooseBudgetOnce();
    AllocationGuard guard;

    uint64_t total = GetTotal();
    const uint64_t budget = GetBudget();
    // The new request is not part of the total yet, so the block that crosses the budget is still
    // granted and the next one purges. A total of 6 MB against a budget of 5 MB purges 2 MB.
    if (total > budget) {
        PurgeMemory(total - budget + kPurgeMargin);
        const XSysInfo info;
        if (info.GetAvailableMemory() < kMinimumFree) {
            PurgeMemory(GetTotal());
            if (info.GetAvailableMemory() < kMinimumFree) {
                throw CMemoryException("Not enough free memory: less than 3 MB is left even after "
                                       "every cache was emptied. Close other programs and try "
                                       "again.");
            }
        }
    }

    auto *block = static_cast<unsigned char *>(AllocateFromPool(size + kHeaderSize));
    if (block == nullptr) {
        throw CMemoryException("Not enough memory for a block of " + std::to_string(size) +
                               " bytes.");
    }
    const uint64_t recorded = size;
    std::memcpy(block, &recorded, sizeof recorded);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        total_ += size;
    }
    return block + kHeaderSize;
}

void XMemoryBudget::Free(void *block) noexcept {
    if (block == nullptr) {
        return;
    }
    unsigned char *start = static_cast<unsigned char *>(block) - kHeaderSize;
    uint64_t size = 0;
    // The size has to be read before the pool takes the block back, since the header goes with it.
    std::memcpy(&size, start, sizeof size);
    pool_->Release(start);
    std::lock_guard<std::mutex> lock(mutex_);
    total_ -= size;
}

void *XMemoryBudget::AllocateFromPool(std::size_t size) {
    for (;;) {
        void *block = pool_->Get(size);
        if (block == nullptr) {
            // The heap's own error path: give back single objects, then one more try.
            HeapErrorHandler();
            block = pool_->Get(size);
        }
        if (block != nullptr) {
            return block;
        }
        // A handler must answer 0 once it can free nothing more; on failure that is what ends the
        // loop.
        const SizeHandler handler = handler_.load(std::memory_order_acquire);
        if (handler == nullptr || handler(size) == 0) {
            return nullptr;
        }
    }
}

XMemoryBudget::SizeHandler XMemoryBudget::SetNewHandler(SizeHandler handler) {
    return handler_.exchange(handler, std::memory_order_acq_rel);
}

uint64_t XMemoryBudget::GetTotal() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return total_;
}

uint64_t XMemoryBudget::GetBudget() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return budget_;
}

uint64_t XMemoryBudget::GetMemoryFigure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return figure_;
}
