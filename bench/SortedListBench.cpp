// The sorted list against std::map: inserts cost about the same, but reaching the i-th element
// is logarithmic on the list (subtree sizes) and linear on the map (std::next / std::distance).

#include <benchmark/benchmark.h>

#include <iterator>
#include <map>
#include <vector>

#include "framework/core/Random.h"
#include "framework/core/XSortedList.h"

namespace {

std::vector<int> Keys(int n) {
    RandomSeed(42);
    std::vector<int> keys(static_cast<size_t>(n));
    for (int &k : keys) {
        k = RandomNext();
    }
    return keys;
}

void BM_SortedListInsert(benchmark::State &state) {
    const std::vector<int> keys = Keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        XSortedList<int> list;
        for (int k : keys) {
            list.Insert(list.MakeNode(k));
        }
        benchmark::DoNotOptimize(list.Root());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MapInsert(benchmark::State &state) {
    const std::vector<int> keys = Keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::map<int, int> map;
        for (int k : keys) {
            map.emplace(k, k);
        }
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SortedListNodeAt(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    XSortedList<int> list;
    for (int k : Keys(n)) {
        list.Insert(list.MakeNode(k));
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.NodeAt(i));
        i = (i + 7919) % n;
    }
}

void BM_MapNthByAdvance(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    std::map<int, int> map;
    for (int k : Keys(n)) {
        map.emplace(k, k);
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::next(map.begin(), i));
        i = (i + 7919) % static_cast<int>(map.size());
    }
}

void BM_SortedListFindValue(benchmark::State &state) {
    const std::vector<int> keys = Keys(static_cast<int>(state.range(0)));
    XSortedList<int> list;
    for (int k : keys) {
        list.Insert(list.MakeNode(k));
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.FindValue(keys[i]));
        i = (i + 1) % keys.size();
    }
}

void BM_MapIndexOfByDistance(benchmark::State &state) {
    const std::vector<int> keys = Keys(static_cast<int>(state.range(0)));
    std::map<int, int> map;
    for (int k : keys) {
        map.emplace(k, k);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::distance(map.begin(), map.find(keys[i])));
        i = (i + 1) % keys.size();
    }
}

} // namespace

BENCHMARK(BM_SortedListInsert)->Arg(100)->Arg(1000)->Arg(32000);
BENCHMARK(BM_MapInsert)->Arg(100)->Arg(1000)->Arg(32000);
BENCHMARK(BM_SortedListNodeAt)->Arg(100)->Arg(1000)->Arg(32000);
BENCHMARK(BM_MapNthByAdvance)->Arg(100)->Arg(1000)->Arg(32000);
BENCHMARK(BM_SortedListFindValue)->Arg(100)->Arg(1000)->Arg(32000);
BENCHMARK(BM_MapIndexOfByDistance)->Arg(100)->Arg(1000)->Arg(32000);
