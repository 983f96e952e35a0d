// The sorted list beside std::map doing the same work on the same random keys, the ratio (our
// time over the map's) a counter, x_map: building the container, looking a key up, reaching the
// i-th element in order (NodeAt against std::next), and finding a key's position in order
// (IndexOf of the node found against std::distance to it). The last two are logarithmic on the
// list (subtree sizes) and linear on the map.

#include "bench/SideBySide.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <map>
#include <vector>

#include "framework/core/Random.h"
#include "framework/core/XSortedList.h"

namespace {

constexpr int kLookupsPerIteration = 256;

std::vector<int> Keys(int n) {
    RandomSeed(42);
    std::vector<int> keys(static_cast<size_t>(n));
    for (int &k : keys) {
        k = RandomNext();
    }
    return keys;
}

// The list and the map of the same keys (the map keeps one entry per distinct key; random
// 32-bit keys do not repeat at these sizes).
struct Both {
    explicit Both(int n) : keys(Keys(n)) {
        for (int k : keys) {
            list.Insert(list.MakeNode(k));
            map.emplace(k, k);
        }
    }
    std::vector<int> keys;
    XSortedList<int> list;
    std::map<int, int> map;
};

// The map's walks by position are O(n): they run on one iteration in this many, paired with
// ours on those, so a large n finishes.
constexpr int kLinearEvery = 32;

// Positions visited by the lookups: a stride through the keys, the same on both sides.
template <class F> void Lookups(int n, F &&f) {
    int i = 0;
    for (int j = 0; j < kLookupsPerIteration; ++j) {
        f(i);
        i = (i + 7919) % n;
    }
}

void BM_Build(benchmark::State &state) {
    const std::vector<int> keys = Keys(static_cast<int>(state.range(0)));
    bench::SideBySide(state,
                      [&] {
                          XSortedList<int> list;
                          for (int k : keys) {
                              list.Insert(list.MakeNode(k));
                          }
                          benchmark::DoNotOptimize(list.Root());
                      },
                      {{"map", [&] {
                            std::map<int, int> map;
                            for (int k : keys) {
                                map.emplace(k, k);
                            }
                            benchmark::DoNotOptimize(map.size());
                        }}});
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Find(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Both both(n);
    bench::SideBySide(
        state,
        [&] {
            Lookups(n, [&](int i) {
                benchmark::DoNotOptimize(both.list.FindValue(both.keys[static_cast<size_t>(i)]));
            });
        },
        {{"map", [&] {
              Lookups(n, [&](int i) {
                  benchmark::DoNotOptimize(both.map.find(both.keys[static_cast<size_t>(i)]));
              });
          }}});
    state.SetItemsProcessed(state.iterations() * kLookupsPerIteration);
}

void BM_NthElement(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Both both(n);
    bench::SideBySide(
        state, [&] { Lookups(n, [&](int i) { benchmark::DoNotOptimize(both.list.NodeAt(i)); }); },
        {{"map",
          [&] {
              Lookups(n, [&](int i) { benchmark::DoNotOptimize(std::next(both.map.begin(), i)); });
          },
          kLinearEvery}});
    state.SetItemsProcessed(state.iterations() * kLookupsPerIteration);
}

void BM_PositionOfKey(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Both both(n);
    bench::SideBySide(
        state,
        [&] {
            Lookups(n, [&](int i) {
                benchmark::DoNotOptimize(
                    both.list.IndexOf(both.list.FindValue(both.keys[static_cast<size_t>(i)])));
            });
        },
        {{"map",
          [&] {
              Lookups(n, [&](int i) {
                  benchmark::DoNotOptimize(std::distance(
                      both.map.begin(), both.map.find(both.keys[static_cast<size_t>(i)])));
              });
          },
          kLinearEvery}});
    state.SetItemsProcessed(state.iterations() * kLookupsPerIteration);
}

} // namespace

BENCHMARK(BM_Build)->Arg(100)->Arg(1000)->Arg(32000)->UseManualTime();
BENCHMARK(BM_Find)->Arg(100)->Arg(1000)->Arg(32000)->UseManualTime();
BENCHMARK(BM_NthElement)->Arg(100)->Arg(1000)->Arg(32000)->UseManualTime();
BENCHMARK(BM_PositionOfKey)->Arg(100)->Arg(1000)->Arg(32000)->UseManualTime();
