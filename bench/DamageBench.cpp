// The damage list against the region form: one frame's worth of small changes (sprite steps,
// caret blinks) added and then walked, as a layer pane does on every pass. Beside the time,
// each form reports the pixels it hands its walker (walker_px) and the true union of the
// changes (union_px): the list trades a little over-drawing for few rectangles; the region
// keeps the exact shape but hands its walker only the bounding box.

#include <benchmark/benchmark.h>

#include <vector>

#include "framework/core/Random.h"
#include "framework/media/XRectListDamage.h"
#include "framework/media/XRgnDamage.h"
#include "platform/Region.h"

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

int64_t UnionPixels(const std::vector<XRect> &rects) {
    platform::Region region;
    for (const XRect &r : rects) {
        region.AddRect({r.left, r.top, r.right, r.bottom});
    }
    int64_t pixels = 0;
    for (const platform::Region::Band &band : region.Bands()) {
        for (const platform::Region::Span &span : band.spans) {
            pixels += int64_t{band.bottom - band.top} * (span.right - span.left);
        }
    }
    return pixels;
}

template <class Damage> void AddAndWalk(benchmark::State &state) {
    const std::vector<XRect> changes = Changes(static_cast<int>(state.range(0)));
    int64_t walked = 0;
    for (auto _ : state) {
        Damage damage;
        for (const XRect &rect : changes) {
            damage.AddRect(rect);
        }
        int64_t area = 0;
        damage.ForEachRectDo([&area](const XRect &r) { area += int64_t{r.Width()} * r.Height(); });
        benchmark::DoNotOptimize(area);
        walked = area;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["walker_px"] = static_cast<double>(walked);
    state.counters["union_px"] = static_cast<double>(UnionPixels(changes));
}

void BM_RectListDamage(benchmark::State &state) {
    AddAndWalk<XRectListDamage>(state);
}

void BM_RgnDamage(benchmark::State &state) {
    AddAndWalk<XRgnDamage>(state);
}

BENCHMARK(BM_RectListDamage)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_RgnDamage)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

} // namespace
