// Presenting one frame of the game's screen at twice its size: the palette display's true
// colours, each pixel repeated 2 x 2 into the image the window shows. Aim: under 2 ms.

#include "platform/PaletteDisplay.h"
#include "platform/qt/ScreenScale.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <vector>

namespace {

void BM_PresentFrameAt2x(benchmark::State &state) {
    platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
    display.Reset(640, 480);
    platform::Surface8 screen = display.GetSurface();
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            screen.bits[y * screen.pitch + x] = static_cast<uint8_t>(x ^ y);
        }
    }
    std::vector<uint32_t> rgb;
    QImage frame;
    for (auto _ : state) {
        display.ToRgb(rgb);
        platform::qt::ScaleRgb(rgb, 640, 480, 2, frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetBytesProcessed(state.iterations() * 1280 * 960 * 4);
}
BENCHMARK(BM_PresentFrameAt2x)->Unit(benchmark::kMicrosecond);

} // namespace
