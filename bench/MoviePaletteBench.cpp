// What a true-colour movie frame costs the user-interface thread to map to 8-bit pixels, for the
// 640 x 480 part of a frame that shows in the window (a larger frame is converted only there):
//   - OwnPalette: before the display palette is set (the logo), to the movie's own palette;
//   - OwnPaletteGreys: the same for a frame of greys and tinted greys, which take the finer
//     greys between the cube's;
//   - DisplayPalette: once it is set, to the display palette through its inverse map.
// The first adds an ordered dither; both should take about a millisecond or less.

#include "framework/media/XColorTable.h"
#include "framework/movie/ZMoviePalette.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// A frame of every sort of colour: a gradient in red and green, blue by the diagonal.
std::vector<uint8_t> Frame() {
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    size_t at = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            rgb[at++] = static_cast<uint8_t>(x * 255 / (kWidth - 1));
            rgb[at++] = static_cast<uint8_t>(y * 255 / (kHeight - 1));
            rgb[at++] = static_cast<uint8_t>((x + y) & 0xFF);
        }
    }
    return rgb;
}

// A frame of greys, darker down the frame, tinted up to a spread of 40 across it.
std::vector<uint8_t> GreysFrame() {
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    size_t at = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        const int32_t grey = 20 + y * 215 / (kHeight - 1);
        for (int32_t x = 0; x < kWidth; ++x) {
            const int32_t tint = x * 20 / (kWidth - 1);
            rgb[at++] = static_cast<uint8_t>(std::min(grey + tint, 255));
            rgb[at++] = static_cast<uint8_t>(grey);
            rgb[at++] = static_cast<uint8_t>(std::max(grey - tint, 0));
        }
    }
    return rgb;
}

void MapToOwnPalette(benchmark::State &state, const std::vector<uint8_t> &rgb) {
    std::vector<uint8_t> bits(static_cast<size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        for (int32_t y = 0; y < kHeight; ++y) {
            ZMoviePalette::MapPixels(rgb.data() + static_cast<size_t>(y) * kWidth * 3, kWidth, 0, y,
                                     bits.data() + static_cast<size_t>(y) * kWidth);
        }
        benchmark::DoNotOptimize(bits.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void OwnPalette(benchmark::State &state) {
    MapToOwnPalette(state, Frame());
}

void OwnPaletteGreys(benchmark::State &state) {
    MapToOwnPalette(state, GreysFrame());
}

void DisplayPalette(benchmark::State &state) {
    const std::vector<uint8_t> rgb = Frame();
    std::vector<uint8_t> bits(static_cast<size_t>(kWidth) * kHeight);
    // A display table of 256 colours, as a module installs.
    XColorTable &table = GetDisplayColorTable();
    table.SetCount(256);
    for (int32_t i = 0; i < 256; ++i) {
        table.SetEntry(i, XRGBColor(i, (i * 7) & 0xFF, (i * 13) & 0xFF));
    }
    RebuildInverseColorMap();
    for (auto _ : state) {
        const uint8_t *pixel = rgb.data();
        for (size_t i = 0; i < bits.size(); ++i, pixel += 3) {
            bits[i] = FindNearestDisplayIndex(XRGBColor(pixel[0], pixel[1], pixel[2]));
        }
        benchmark::DoNotOptimize(bits.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

} // namespace

BENCHMARK(OwnPalette)->Unit(benchmark::kMicrosecond);
BENCHMARK(OwnPaletteGreys)->Unit(benchmark::kMicrosecond);
BENCHMARK(DisplayPalette)->Unit(benchmark::kMicrosecond);
