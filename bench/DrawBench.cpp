// Drawing: a screen of text through the pixel-map drawer, and the translucent copy of a whole
// 640 x 480 pixel map at opacity 0.4 (the drag image's), with its blend table already built and
// when it must be built again.

#include "framework/media/CDibG.h"
#include "framework/media/CPalId.h"
#include "framework/media/TranslucentBlend.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XFontSpec.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XPixelMapDrawer.h"
#include "platform/PaletteDisplay.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The display as the game sets it up: an identity palette of a module's colours.
class Display {
public:
    Display() {
        platform::PaletteDisplay::Instance().Reset();
        CDibG::InitDisplay(nullptr);
        std::vector<uint8_t> rgb(768);
        for (size_t i = 0; i < 256; ++i) {
            rgb[3 * i] = static_cast<uint8_t>((i * 37) & 0xFF);
            rgb[3 * i + 1] = static_cast<uint8_t>((i * 91) & 0xFF);
            rgb[3 * i + 2] = static_cast<uint8_t>(i);
        }
        palette_.SetRGBColors(rgb.data());
        SetDisplayPalette(&palette_);
    }
    ~Display() { SetDisplayPalette(nullptr); }

private:
    CPalId palette_;
};

std::unique_ptr<XPixelMap> Screen(uint8_t seed) {
    auto map = std::make_unique<XPixelMap>(XSize(640, 480));
    XLocker lock(*map);
    for (int32_t y = 0; y < 480; ++y) {
        uint8_t *row = map->GetPixelAddress(0, y);
        for (int32_t x = 0; x < 640; ++x) {
            row[x] = static_cast<uint8_t>(seed + x * 3 + y * 7);
        }
    }
    return map;
}

void BM_ScreenOfText(benchmark::State &state) {
    Display display;
    auto screen = Screen(0);
    XPixelMapDrawer drawer(*screen);
    const XTextSpec style(XFontSpec("Arial", 12, 0), XRGBColor(20, 20, 120), 0);
    const std::string line = "The quick brown fox jumps over the lazy dog, 0123456789 times.";
    int64_t characters = 0;
    for (auto _ : state) {
        XLocker lock(*screen);
        for (int32_t row = 0; row < 30; ++row) {
            drawer.DrawText(line.c_str(), XRect(4, 4 + 16 * row, 636, 20 + 16 * row), style);
            characters += static_cast<int64_t>(line.size());
        }
    }
    state.SetItemsProcessed(characters);
}
BENCHMARK(BM_ScreenOfText)->Unit(benchmark::kMillisecond);

void BM_Blend640x480(benchmark::State &state) {
    Display display;
    auto source = Screen(11);
    auto dest = Screen(200);
    FindBlendTable(*source, *dest, 0.4f); // built once, ahead, as the save dialog does
    for (auto _ : state) {
        BlendPixMapAt(*source, *dest, XPoint(0, 0), 0.4f);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_Blend640x480)->Unit(benchmark::kMillisecond);

// Alternating opacities make every copy build the 65,536-entry table first.
void BM_Blend640x480WithTableBuild(benchmark::State &state) {
    Display display;
    auto source = Screen(11);
    auto dest = Screen(200);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        BlendPixMapAt(*source, *dest, XPoint(0, 0), flip ? 0.4f : 0.41f);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_Blend640x480WithTableBuild)->Unit(benchmark::kMillisecond);

} // namespace
