// The pixel-map fader dissolving a 640 x 480 picture from level 0 to 1 in 30 steps, as a timed
// fade on a busy screen does. Each step must stay under 1 ms: the items-per-second figure is
// steps per second, so it must stay above 1000/s (about 30 steps per iteration).

#include "framework/core/XLockable.h"
#include "framework/media/XPixelMap.h"
#include "game/TPixMapFaderAnim.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

XPixelMap *Picture() {
    auto *map = new XPixelMap(XSize(640, 480));
    XLocker lock(*map);
    for (int32_t y = 0; y < 480; ++y) {
        uint8_t *row = map->GetPixelAddress(0, y);
        for (int32_t x = 0; x < 640; ++x) {
            row[x] = static_cast<uint8_t>(16 + (x ^ y) % 200);
        }
    }
    return map;
}

void BM_FadeInThirtySteps(benchmark::State &state) {
    TPixMapFaderAnim fader(Picture(), true, nullptr);
    fader.SetFillIndex(0);
    for (auto _ : state) {
        state.PauseTiming();
        fader.SetLevel(XFixed(0));
        state.ResumeTiming();
        for (int16_t step = 1; step <= 30; ++step) {
            fader.SetLevel(XFixed(step, int16_t{30}));
        }
        benchmark::DoNotOptimize(fader.GetLevel());
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_FadeInThirtySteps)->Unit(benchmark::kMillisecond);

// One step of a fade from a third to the next thirtieth: the walk alone.
void BM_FadeOneStep(benchmark::State &state) {
    TPixMapFaderAnim fader(Picture(), true, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        fader.SetLevel(XFixed(0));
        fader.SetLevel(XFixed(int16_t{10}, int16_t{30}));
        state.ResumeTiming();
        fader.SetLevel(XFixed(int16_t{11}, int16_t{30}));
    }
}
BENCHMARK(BM_FadeOneStep)->Unit(benchmark::kMicrosecond);

} // namespace
