/*
 * Checks how a memory budget is sized from free memory, how it purges caches once the total
 * exceeds it, and when it refuses a request. ProbedBudget installs a probe whose answer a test
 * changes through figure_, and Recorder caches log their purges to the fixture's log. Pools that
 * refuse or re-enter stand in for the heap, so failure paths are reached with small requests. The
 * tests allocate from budgets of their own, so totals start at zero.
 */
#include "framework/core/XMemoryBudget.h"

#include "platform/Exceptions.h"
#include "tests/framework/core/PurgeTestSupport.h"
#include "tests/support/FakeSystemProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using purgetest::PurgeFixture;
using purgetest::Recorder;

constexpr uint64_t MB = 1048576;

// The edges are 15 MB (15728640), 32 MB (33554432) and 33 MB (34603008). Up to and including 15 MB
// gives 5 MB, and 33 MB or more gives 20 MB. One byte short of 33 MB still gets 16 MB.
TEST(XMemoryBudgetChoice, BandsOfTheFreeMemoryFigure) {
    const struct {
        uint64_t figure;
        uint64_t budget;
    } cases[] = {
        {0, 5 * MB},
        {15728640, 5 * MB},
        {15728641, 16 * MB},
        {33554432, 16 * MB},
        {33554433, 16 * MB}, // between 32 and 33 MB: the smaller machines' budget
        {34603007, 16 * MB},
        {34603008, 20 * MB},
        {0x80000000ull, 20 * MB}, // 2 GB: not a negative figure
        {64ull << 30, 20 * MB},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(XMemoryBudget::ChooseBudget(c.figure), c.budget) << c.figure;
    }
}

// Installs a free-memory probe that answers `figure` and counts its calls.
class ProbedBudget : public PurgeFixture {
protected:
    // The base is set up first and torn down last. The probe must be put back before the fixture
    // goes, since the installed one is a member of it.
    void SetUp() override {
        PurgeFixture::SetUp();
        // Reads figure_ at each call, so a test can change the free memory between two
        // allocations.
        probe_.availableMemory = [this] {
            ++probes_;
            return figure_.load();
        };
        previous_ = platform::SetSystemProbe(&probe_);
    }
    void TearDown() override {
        platform::SetSystemProbe(previous_);
        PurgeFixture::TearDown();
    }

    // Atomic because worker threads in ThreadsAllocateSideBySide can reach the probe too.
    std::atomic<uint64_t> figure_{64 * MB};
    std::atomic<int> probes_{0};
    testsupport::FakeSystemProbe probe_;
    const platform::SystemProbe *previous_ = nullptr;
};

using XMemoryBudgetProbe = ProbedBudget;

TEST_F(XMemoryBudgetProbe, ChosenOnceAtTheFirstAllocation) {
    // The last figure does not fit in 32 bits, so the check of GetMemoryFigure would catch one
    // that was cut short.
    const uint64_t figures[] = {15728640, 15728641, 33554432, 34603008, 5000000000ull};
    for (const uint64_t figure : figures) {
        figure_ = figure;
        probes_ = 0;
        XMemoryBudget budget;
        EXPECT_EQ(budget.GetBudget(), 0u);
        budget.Free(budget.Allocate(8));
        EXPECT_EQ(budget.GetBudget(), XMemoryBudget::ChooseBudget(figure)) << figure;
        EXPECT_EQ(budget.GetMemoryFigure(), figure);
        // A second measurement would now choose 5 MB. For the first figure that is the same
        // budget, so only the probe count tells the two apart.
        figure_ = 1;
        budget.Free(budget.Allocate(8));
        EXPECT_EQ(budget.GetBudget(), XMemoryBudget::ChooseBudget(figure)) << "never changes";
        EXPECT_EQ(probes_, 1);
    }
}

// The settings' cap and floor clamp what the free memory sized, the pool's ceiling bounds
// both; a limit set after the choice applies at once.
TEST_F(XMemoryBudgetProbe, CapFloorAndCeilingLimitTheSizedBudget) {
    const struct {
        uint64_t figure, floor, cap, ceiling, budget;
    } cases[] = {
        {64 * MB, 0, 0, 0, 20 * MB},                  // no limits: as sized
        {64 * MB, 3 * MB, 12 * MB, 35 * MB, 12 * MB}, // the default cap holds a large machine
        {10 * MB, 3 * MB, 12 * MB, 35 * MB, 5 * MB},  // a small one keeps its own figure
        {10 * MB, 8 * MB, 12 * MB, 0, 8 * MB},        // the floor raises it
        {64 * MB, 30 * MB, 12 * MB, 0, 30 * MB},      // a floor above the cap wins
        {64 * MB, 30 * MB, 0, 24 * MB, 24 * MB},      // the ceiling bounds the floor too
        {64 * MB, 0, 0, 4096, 4096},
    };
    // The limits apply in the order cap, floor, ceiling. In the sixth case 20 MB is raised to the
    // floor of 30 MB and then cut to the ceiling of 24 MB. A limit of 0 means none. Each case sets
    // the limits once before and once after the budget is chosen.
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.figure << " " << c.floor << " " << c.cap << " " << c.ceiling);
        figure_ = c.figure;
        XMemoryBudget before;
        before.SetLimits(c.floor, c.cap, c.ceiling);
        before.Free(before.Allocate(8));
        EXPECT_EQ(before.GetBudget(), c.budget);

        XMemoryBudget after;
        after.Free(after.Allocate(8));
        after.SetLimits(c.floor, c.cap, c.ceiling);
        EXPECT_EQ(after.GetBudget(), c.budget);
        // Lifting the limits brings back the sized budget, so the sized value has to be kept apart
        // from the limited one.
        after.SetLimits(0, 0, 0);
        EXPECT_EQ(after.GetBudget(), XMemoryBudget::ChooseBudget(c.figure));
    }
}

TEST_F(XMemoryBudgetProbe, AFigureOfZeroIsMeasuredAgain) {
    figure_ = 0;
    XMemoryBudget budget;
    budget.Free(budget.Allocate(1));
    // With a figure of 0 the budget falls to the smallest band for now, and the next allocation
    // measures again.
    EXPECT_EQ(budget.GetBudget(), 5 * MB);
    EXPECT_EQ(budget.GetMemoryFigure(), 0u);
    figure_ = 40 * MB;
    budget.Free(budget.Allocate(1));
    EXPECT_EQ(budget.GetBudget(), 20 * MB);
    EXPECT_EQ(probes_, 2);
}

TEST_F(XMemoryBudgetProbe, TotalFollowsLiveBlocks) {
    XMemoryBudget budget;
    void *a = budget.Allocate(100);
    void *b = budget.Allocate(0);
    void *c = budget.Allocate(0);
    void *d = budget.Allocate(31);
    EXPECT_NE(b, c) << "empty blocks are distinct";
    for (void *p : {a, b, c, d}) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
    }
    // The total counts the bytes asked for: 100 + 0 + 0 + 31. Empty blocks add nothing but still
    // have to be freed.
    EXPECT_EQ(budget.GetTotal(), 131u);
    budget.Free(a);
    budget.Free(nullptr);
    budget.Free(b);
    EXPECT_EQ(budget.GetTotal(), 31u);
    budget.Free(c);
    budget.Free(d);
    EXPECT_EQ(budget.GetTotal(), 0u);
}

TEST_F(XMemoryBudgetProbe, PurgesOnlyAboveTheBudget) {
    figure_ = 10 * MB; // a 5 MB budget
    std::vector<std::unique_ptr<Recorder>> caches;
    for (int i = 0; i < 8; ++i) {
        caches.push_back(std::make_unique<Recorder>("cache", 1, 512 * 1024, &log_));
        caches.back()->Load();
    }
    XMemoryBudget budget;
    void *big = budget.Allocate(5 * MB);
    // The total is exactly 5 MB when this request comes in. The check looks at what is already
    // held, not at what the request would add.
    void *small = budget.Allocate(16);
    EXPECT_TRUE(log_.empty()) << "at the budget nothing is purged";
    budget.Free(small);

    void *over = budget.Allocate(1); // the total is now one byte above the budget
    EXPECT_TRUE(log_.empty());
    // The purge aims at 1048577 bytes. Two caches free 1048576, one byte too few, so a third has
    // to go.
    void *next = budget.Allocate(16);
    EXPECT_EQ(log_.size(), 3u) << "1 byte + 1 MB of excess takes three 512 KB caches";
    for (void *p : {big, over, next}) {
        budget.Free(p);
    }
}

TEST_F(XMemoryBudgetProbe, RefusesWhenFreeMemoryStaysLowAndRecovers) {
    figure_ = 10 * MB;
    Recorder cache("cache", 1, 64, &log_);
    cache.Load();
    XMemoryBudget budget;
    // Sizes the budget at 5 MB from the 10 MB figure and at once takes the total above it, so the
    // next request has to purge.
    void *big = budget.Allocate(6 * MB);
    // From here figure_ acts as the free memory left, since the budget is already chosen. The
    // single 64-byte cache cannot make up the excess, so after purging it the request depends on
    // this figure.
    figure_ = 2 * MB;
    EXPECT_THROW(budget.Allocate(10), CMemoryException);
    EXPECT_EQ(log_.size(), 1u) << "it purged before refusing";
    EXPECT_EQ(budget.GetTotal(), 6 * MB);
    // The total is still above the budget, but with 4 MB free the same request goes through.
    figure_ = 4 * MB;
    void *after = budget.Allocate(10); // the guard was taken back
    EXPECT_EQ(budget.GetTotal(), 6 * MB + 10);
    budget.Free(after);
    budget.Free(big);
}

// A pool that refuses its first `refusals` requests.
class StubbornPool : public XMemoryPool {
public:
    explicit StubbornPool(int refusals) : refusals_(refusals) {}
    void *Get(std::size_t bytes) override {
        // Counts refused and granted requests alike, so tests can tell how often the budget came
        // back.
        ++requests;
        if (refusals_ > 0) {
            --refusals_;
            return nullptr;
        }
        // Granted blocks come from malloc, to match the free in Release.
        return std::malloc(bytes);
    }
    void Release(void *block) override { std::free(block); }
    int requests = 0;

private:
    int refusals_;
};

TEST_F(XMemoryBudgetProbe, HeapErrorPurgeThenOneRetry) {
    std::vector<std::unique_ptr<Recorder>> caches;
    for (int i = 0; i < 8; ++i) {
        caches.push_back(std::make_unique<Recorder>("cache", 1, 100000, &log_));
        caches.back()->Load();
    }
    StubbornPool pool(1);
    XMemoryBudget budget(&pool);
    void *p = budget.Allocate(64);
    EXPECT_EQ(pool.requests, 2);
    // Five caches give 500,000 bytes, short of the mark; the sixth brings 600,000 and two stay
    // loaded.
    EXPECT_EQ(log_.size(), 6u) << "single purges until 512,000 bytes are freed";
    budget.Free(p);
}

int gHandlerCalls = 0;
// A nonzero answer asks for another try. The first two calls give 1 and the third gives 0, so the
// count must be reset before each use.
int CountingHandler(std::size_t) {
    return ++gHandlerCalls < 3 ? 1 : 0;
}

TEST_F(XMemoryBudgetProbe, SizeHandlerDecidesFurtherTries) {
    StubbornPool pool(100);
    XMemoryBudget budget(&pool);
    EXPECT_THROW(budget.Allocate(64), CMemoryException) << "no handler: refused";
    EXPECT_EQ(pool.requests, 2);

    gHandlerCalls = 0;
    budget.SetNewHandler(CountingHandler);
    pool.requests = 0;
    EXPECT_THROW(budget.Allocate(64), CMemoryException);
    EXPECT_EQ(gHandlerCalls, 3);
    // Two requests in each of three tries; the handler's third answer, 0, ends it.
    EXPECT_EQ(pool.requests, 6) << "each try: the pool, then once more after the heap purge";
    EXPECT_EQ(budget.GetTotal(), 0u);

    // The first try uses up two refusals and the handler asks for another. That try meets the
    // third refusal, and its retry after the purge succeeds, so the handler is called once.
    StubbornPool kind(3);
    XMemoryBudget second(&kind);
    gHandlerCalls = 0;
    second.SetNewHandler(CountingHandler);
    void *p = second.Allocate(64);
    EXPECT_EQ(gHandlerCalls, 1);
    EXPECT_EQ(second.GetTotal(), 64u);
    second.Free(p);
}

// A pool that tries to allocate from the budget it serves.
class ReentrantPool : public XMemoryPool {
public:
    void *Get(std::size_t bytes) override {
        // The inner refusal is caught here so that the outer allocation can go on. If the inner
        // call were let through, it would come back to this pool and recurse.
        try {
            budget->Free(budget->Allocate(1));
        } catch (const CMemoryException &) {
            refused = true;
        }
        return std::malloc(bytes);
    }
    void Release(void *block) override { std::free(block); }
    XMemoryBudget *budget = nullptr;
    bool refused = false;
};

TEST_F(XMemoryBudgetProbe, AnAllocationInsideAnAllocationIsRefused) {
    ReentrantPool pool;
    XMemoryBudget budget(&pool);
    // Pool and budget refer to each other, so the pointer is set after both exist and before the
    // first allocation.
    pool.budget = &budget;
    void *p = budget.Allocate(8);
    EXPECT_TRUE(pool.refused);
    budget.Free(p);
    EXPECT_EQ(budget.GetTotal(), 0u);
}

TEST_F(XMemoryBudgetProbe, OversizedRequestsAreRefused) {
    XMemoryBudget budget;
    EXPECT_THROW(budget.Allocate(SIZE_MAX), CMemoryException);
    // Adding four or more bytes to this size wraps round to a small number, so it must be refused
    // before any such sum is used.
    EXPECT_THROW(budget.Allocate(SIZE_MAX - 3), CMemoryException);
    EXPECT_EQ(budget.GetTotal(), 0u);
}

TEST_F(XMemoryBudgetProbe, ThreadsAllocateSideBySide) {
    XMemoryBudget budget;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop goes on changing it. Each thread
        // uses its own block size and holds at most ten blocks between rounds, so frees mix with
        // allocations.
        threads.emplace_back([&budget, &failures, t] {
            std::vector<void *> held;
            for (int i = 0; i < 2000; ++i) {
                try {
                    held.push_back(budget.Allocate(static_cast<std::size_t>(t + 1)));
                } catch (const CMemoryException &) {
                    // Counted rather than let out, since an exception leaving a thread ends the
                    // program. Zero failures also show that one thread's allocation is not
                    // mistaken for a nested one in another.
                    ++failures;
                }
                if (held.size() > 10) {
                    budget.Free(held.front());
                    held.erase(held.begin());
                }
            }
            for (void *p : held) {
                budget.Free(p);
            }
        });
    }
    for (auto &t : threads) {
        t.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(budget.GetTotal(), 0u);
}

} // namespace
