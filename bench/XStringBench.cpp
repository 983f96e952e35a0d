// Appending character by character should cost a reallocation only every 32 characters, and a
// search should stay linear in the text.
#include "framework/core/XString.h"

#include <benchmark/benchmark.h>

static void BM_AppendCharacters(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        XString s;
        for (uint32_t i = 0; i < n; ++i) {
            s += 'a';
        }
        benchmark::DoNotOptimize(s.GetData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendCharacters)->Range(64, 1 << 16);

static void BM_FindNearTheEnd(benchmark::State &state) {
    XString text(static_cast<uint32_t>(state.range(0)), 'x');
    text += "needle";
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.Find("needle", 0));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindNearTheEnd)->Range(256, 1 << 20);
