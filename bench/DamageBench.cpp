// The damage list against the region form: one frame's worth of small changes (sprite steps,
// caret blinks) added and then walked, as a layer pane does on every pass.

#include <benchmark/benchmark.h>

#include <vector>

#include "framework/core/Random.h"
#include "framework/media/XRectListDamage.h"
#include "framework/media/XRgnDamage.h"

namespace {

// `n` small rectangles scattered over a 640 x 480 screen, some of them close together.
std::vector<XRect> Changes(int n) {
    RandomSeed(7);
    std::vector<XRect> rects;
    for (int i = 0; i < n; ++i) {
        const int32_t x = RandomBelow(600);
        const int32_t y = RandomBelow(440);
        rects.push_back({x, y, x + 8 + RandomBelow(32), y + 8 + RandomBelow(32)});
    }
    return rects;
}

template <class Damage> void AddAndWalk(benchmark::State &state) {
    const std::vector<XRect> changes = Changes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Damage damage;
        for (const XRect &rect : changes) {
            damage.AddRect(rect);
        }
        int64_t area = 0;
        damage.ForEachRectDo([&area](const XRect &r) { area += int64_t{r.Width()} * r.Height(); });
        benchmark::DoNotOptimize(area);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RectListDamage(benchmark::State &state) {
    AddAndWalk<XRectListDamage>(state);
}

void BM_RgnDamage(benchmark::State &state) {
    AddAndWalk<XRgnDamage>(state);
}

BENCHMARK(BM_RectListDamage)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_RgnDamage)->Arg(4)->Arg(16)->Arg(64);

} // namespace
