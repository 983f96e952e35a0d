// Presenting one frame of the game's screen at twice its size: the palette display's pixels
// looked up and each repeated 2 x 2 into the image the window keeps, in one pass, beside the
// plain one-pass way into a bare buffer: each screen row looked up once into its first output
// row, which is then copied to the row below ("lookup_row_copy"). Aim: x_lookup_row_copy at
// most 1.0. A moved sprite converts only its rectangle (BM_PresentSpriteAt2x).

#include "bench/SideBySide.h"
#include "platform/PaletteDisplay.h"
#include "platform/qt/ScreenScale.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstring>
#include <vector>

namespace {

platform::qt::IndexedScreen Screen() {
    platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
    display.Reset(640, 480);
    platform::Surface8 screen = display.GetSurface();
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            screen.bits[y * screen.pitch + x] = static_cast<uint8_t>(x ^ y);
        }
    }
    return {display.Pixels(), 640, 480, 640, display.RgbLookup()};
}

void BM_PresentFrameAt2x(benchmark::State &state) {
    const platform::qt::IndexedScreen screen = Screen();
    QImage frame;
    std::vector<uint32_t> plain(1280 * 960);
    const auto ours = [&] {
        platform::qt::IndexedScreen now = screen;
        now.lookup = platform::PaletteDisplay::Instance().RgbLookup();
        platform::qt::ScaleIndexed(now, 2, QRect(0, 0, 640, 480), frame);
        benchmark::DoNotOptimize(frame.constBits());
    };
    const auto reference = [&] {
        for (int y = 0; y < 480; ++y) {
            const uint8_t *src = screen.pixels + y * 640;
            uint32_t *row = plain.data() + static_cast<size_t>(y) * 2 * 1280;
            for (int x = 0; x < 640; ++x) {
                const uint32_t pixel = screen.lookup[src[x]] | 0xFF000000u;
                row[2 * x] = pixel;
                row[2 * x + 1] = pixel;
            }
            std::memcpy(row + 1280, row, 1280 * sizeof(uint32_t));
        }
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
    };
    bench::SideBySide(state, ours, {{"lookup_row_copy", reference}});
}
BENCHMARK(BM_PresentFrameAt2x)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PresentSpriteAt2x(benchmark::State &state) {
    const platform::qt::IndexedScreen screen = Screen();
    QImage frame;
    platform::qt::ScaleIndexed(screen, 2, QRect(0, 0, 640, 480), frame);
    for (auto _ : state) {
        platform::qt::ScaleIndexed(screen, 2, QRect(100, 50, 32, 24), frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PresentSpriteAt2x)->Unit(benchmark::kMicrosecond);

} // namespace
