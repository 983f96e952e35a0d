// The easel's painter on its pictures (66 x 56, zoomed twice to 132 x 112), each against a
// plain reference on the same bytes: the four-bytes-at-a-time fill against memset per row, the
// span flood fill against a queue fill that visits pixel by pixel, and the zoom against a loop
// that writes each pixel of each block.

#include "activities/rebus/easel/PaintCanvas.h"
#include "bench/SideBySide.h"
#include "framework/media/CDibG.h"
#include "framework/media/CPalId.h"
#include "framework/media/XPixelMap.h"
#include "platform/PaletteDisplay.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <memory>
#include <utility>

namespace {

// Size of the picture before zooming; the fill and zoom benchmarks double both sides, to 132 x
// 112.
constexpr int32_t kWidth = 66;
constexpr int32_t kHeight = 56;

class Display {
public:
    // The palette display is one shared instance, so it is reset before CDibG is set up on it.
    // Each benchmark makes a Display before its first XPixelMap.
    Display() {
        platform::PaletteDisplay::Instance().Reset();
        CDibG::InitDisplay(nullptr);
    }
};

// Rows of the picture: a comb of walls, so the fill turns at every tooth.
void DrawComb(XPixelMap &map) {
    XLocker lock(map);
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t *row = map.GetPixelAddress(0, y);
        for (int32_t x = 0; x < kWidth; ++x) {
            // Walls stand at x = 3, 9, 15 and so on to 63. Those at 3, 15, 27 stop above the last
            // two rows, and those at 9, 21, 33 start at row 2, so a fill from (0, 0) passes under
            // one wall and over the next until it reaches column 65.
            const bool wall = x % 6 == 3 && (x % 12 == 3 ? y < kHeight - 2 : y > 1);
            row[x] = wall ? 9 : 0;
        }
    }
}

void QueueFill(XPixelMap &map, int32_t x, int32_t y, uint8_t colour) {
    XLocker lock(map);
    const uint8_t target = *map.GetPixelAddress(x, y);
    // Without this return the loop would never end: painted pixels would still equal the target
    // and keep queueing their neighbours.
    if (target == colour) {
        return;
    }
    std::deque<std::pair<int32_t, int32_t>> queue{{x, y}};
    while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop_front();
        // Neighbours are queued unchecked, so the bounds test has to come before the pixel's
        // address is taken.
        if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) {
            continue;
        }
        uint8_t *p = map.GetPixelAddress(px, py);
        // Skips walls, and pixels queued by several neighbours and already painted.
        if (*p != target) {
            continue;
        }
        *p = colour;
        queue.push_back({px + 1, py});
        queue.push_back({px - 1, py});
        queue.push_back({px, py + 1});
        queue.push_back({px, py - 1});
    }
}

void BM_FillRect132x112(benchmark::State &state) {
    Display display;
    XPixelMap ours(XSize(2 * kWidth, 2 * kHeight));
    XPixelMap theirs(XSize(2 * kWidth, 2 * kHeight));
    PaintCanvas canvas(&ours);
    uint8_t colour = 0;
    bench::SideBySide(state,
                      [&] { canvas.FillRect(1, 1, 2 * kWidth - 1, 2 * kHeight - 1, ++colour); },
                      {{"memset_rows", [&] {
                            XLocker lock(theirs);
                            for (int32_t y = 1; y < 2 * kHeight - 1; ++y) {
                                // Rows 1 to 110, 130 bytes each from x = 1, leaving a border one
                                // pixel wide. The colour wraps from 255 to 0.
                                std::memset(theirs.GetPixelAddress(1, y), ++colour, 2 * kWidth - 2);
                            }
                        }}});
}
BENCHMARK(BM_FillRect132x112)->UseManualTime();

void BM_FloodFillComb66x56(benchmark::State &state) {
    Display display;
    XPixelMap ours(XSize(kWidth, kHeight));
    XPixelMap theirs(XSize(kWidth, kHeight));
    bench::SideBySide(state,
                      [&] {
                          // The last run left no open pixel at (0, 0), so the comb is redrawn
                          // every time; both sides pay for it inside their measured work.
                          DrawComb(ours);
                          PaintCanvas(&ours).FloodFill(0, 0, 7);
                      },
                      {{"queue_fill", [&] {
                            DrawComb(theirs);
                            QueueFill(theirs, 0, 0, 7);
                        }}});
}
BENCHMARK(BM_FloodFillComb66x56)->UseManualTime();

void BM_ZoomUp66x56By2(benchmark::State &state) {
    Display display;
    XPixelMap picture(XSize(kWidth, kHeight));
    DrawComb(picture);
    XPixelMap ours(XSize(2 * kWidth, 2 * kHeight));
    XPixelMap theirs(XSize(2 * kWidth, 2 * kHeight));
    PaintCanvas canvas(&ours);
    bench::SideBySide(state, [&] { canvas.ZoomUpFrom(picture, 2); },
                      {{"pixel_loop", [&] {
                            XLocker in(picture);
                            XLocker out(theirs);
                            for (int32_t y = 0; y < 2 * kHeight; ++y) {
                                // Halving the coordinates repeats each source pixel in a 2 x 2
                                // block: (3, 0) fills x 6 to 7, y 0 to 1, and the last pixel,
                                // (131, 111), reads (65, 55).
                                for (int32_t x = 0; x < 2 * kWidth; ++x) {
                                    *theirs.GetPixelAddress(x, y) =
                                        *picture.GetPixelAddress(x / 2, y / 2);
                                }
                            }
                        }}});
}
BENCHMARK(BM_ZoomUp66x56By2)->UseManualTime();

} // namespace
