// Under the budget an allocation is one pool allocation and a few counter updates; a purge of
// k objects walks the purge list k times.
#include "framework/core/XMemoryBudget.h"
#include "framework/core/XPurgeList.h"
#include "framework/core/XPurgeable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

static void BM_AllocateUnderBudget(benchmark::State &state) {
    XMemoryBudget &budget = XMemoryBudget::Global();
    for (auto _ : state) {
        void *block = budget.Allocate(static_cast<std::size_t>(state.range(0)));
        benchmark::DoNotOptimize(block);
        budget.Free(block);
    }
}
BENCHMARK(BM_AllocateUnderBudget)->Arg(16)->Arg(4096);

namespace {
class Cache : public XPurgeable {
public:
    int64_t Purge() override { return 1024; }
};
} // namespace

static void BM_PurgeAll(benchmark::State &state) {
    EnablePurging(0);
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<Cache>> caches(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto &c : caches) {
            c = std::make_unique<Cache>();
            c->SetPurgeLevel(1);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(PurgeMemory(UINT64_MAX - 1));
    }
    caches.clear();
    DisablePurging();
}
BENCHMARK(BM_PurgeAll)->Range(16, 1024);
