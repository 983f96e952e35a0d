#include "framework/movie/ZMoviePalette.h"

#include "framework/media/CPalId.h"
#include "framework/media/XColorTable.h"
#include "platform/Palette.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int32_t kCubeLevels = 6;
constexpr int32_t kCubeStep = 255 / (kCubeLevels - 1); // 51
constexpr int32_t kGreysBetween = 4;
// Bits per channel of the inverse map, as the display's.
constexpr int32_t kMapBits = 5;

// The cube (red most significant), then the greys between its grey levels.
const std::array<uint8_t, ZMoviePalette::kColorCount * 3> &Colors() {
    static const std::array<uint8_t, ZMoviePalette::kColorCount * 3> colors = [] {
        std::array<uint8_t, ZMoviePalette::kColorCount * 3> table{};
        size_t at = 0;
        for (int32_t r = 0; r < kCubeLevels; ++r) {
            for (int32_t g = 0; g < kCubeLevels; ++g) {
                for (int32_t b = 0; b < kCubeLevels; ++b) {
                    table[at++] = static_cast<uint8_t>(r * kCubeStep);
                    table[at++] = static_cast<uint8_t>(g * kCubeStep);
                    table[at++] = static_cast<uint8_t>(b * kCubeStep);
                }
            }
        }
        for (int32_t level = 0; level < kCubeLevels - 1; ++level) {
            for (int32_t k = 1; k <= kGreysBetween; ++k) {
                const auto grey = static_cast<uint8_t>(level * kCubeStep +
                                                       (k * kCubeStep + (kGreysBetween + 1) / 2) /
                                                           (kGreysBetween + 1));
                table[at++] = grey;
                table[at++] = grey;
                table[at++] = grey;
            }
        }
        return table;
    }();
    return colors;
}

// The palette index nearest each cell of the colour space, built once.
const std::vector<uint8_t> &InverseMap() {
    static const std::vector<uint8_t> map = [] {
        const size_t cells = size_t{1} << (3 * kMapBits);
        std::vector<uint8_t> table(cells);
        std::vector<uint32_t> distances(cells);
        BuildInverseColorMap(ZMoviePalette::kColorCount, Colors().data(), kMapBits,
                             distances.data(), table.data());
        return table;
    }();
    return map;
}

// Ordered dithering: each pixel's channels are moved by its place's threshold of a 4 x 4 Bayer
// matrix before the lookup, so a gradient between two of the cube's levels shows as a mix of the
// two rather than one step. The thresholds stay within 19 of 0, under half the cube's step, so
// a colour of the cube itself (with the lookup's cell error of 4) always comes out as itself.
// Greys are not dithered: their own levels lie closer together than the thresholds reach, and a
// flat grey would come out speckled. Per threshold (the last one 0, for greys), a channel's
// value gives its cell of the inverse map at once.
constexpr size_t kUndithered = 16;
constexpr int32_t kGreyishSpread = 12;

const std::array<std::array<uint8_t, 256>, 17> &DitheredCells() {
    static const std::array<std::array<uint8_t, 256>, 17> cells = [] {
        constexpr std::array<int32_t, 16> bayer = {0, 8,  2, 10, 12, 4, 14, 6,
                                                   3, 11, 1, 9,  15, 7, 13, 5};
        constexpr int32_t kReach = 19;
        std::array<std::array<uint8_t, 256>, 17> table{};
        for (size_t t = 0; t < table.size(); ++t) {
            const int32_t offset =
                t == kUndithered ? 0 : ((2 * bayer[t] + 1) * (2 * kReach + 2)) / 32 - kReach - 1;
            for (int32_t v = 0; v < 256; ++v) {
                table[t][static_cast<size_t>(v)] =
                    static_cast<uint8_t>(std::clamp(v + offset, 0, 255) >> (8 - kMapBits));
            }
        }
        return table;
    }();
    return cells;
}

} // namespace

bool ZMoviePalette::IsNeeded() {
    const CPalId *display = GetDisplayPalette();
    return display == nullptr || !display->IsCreated();
}

void ZMoviePalette::MapPixels(const uint8_t *rgb, int32_t count, int32_t x, int32_t y,
                              uint8_t *out) {
    const uint8_t *map = InverseMap().data();
    const auto &cells = DitheredCells();
    const std::array<uint8_t, 256> *row = cells.data() + (y & 3) * 4;
    for (int32_t i = 0; i < count; ++i, rgb += 3) {
        const uint8_t red = rgb[0];
        const uint8_t green = rgb[1];
        const uint8_t blue = rgb[2];
        const int32_t spread = std::max({red, green, blue}) - std::min({red, green, blue});
        const std::array<uint8_t, 256> &cell =
            spread <= kGreyishSpread ? cells[kUndithered] : row[(x + i) & 3];
        out[i] = map[(cell[red] << (2 * kMapBits)) + (cell[green] << kMapBits) + cell[blue]];
    }
}

void ZMoviePalette::Select(platform::DeviceContext &dc, platform::BitmapInfo &info) {
    // One for every movie: the screen has one foreground palette at a time anyway.
    static platform::CPalette palette;
    if (!palette.HasHandle()) {
        platform::LogPalette log;
        log.numEntries = kColorCount;
        for (int32_t i = 0; i < kColorCount; ++i) {
            const uint8_t *color = Colors().data() + static_cast<size_t>(i) * 3;
            // Each colour on a system entry of its own, even one a static colour matches: the
            // frame's pixels are then exactly their palette entries.
            log.entries[static_cast<size_t>(i)] =
                platform::PaletteEntry{color[0], color[1], color[2], platform::PC_NOCOLLAPSE};
        }
        palette.CreatePalette(log);
    }
    dc.SelectPalette(palette.GetHandle(), false);
    dc.RealizePalette();
    for (uint32_t i = 0; i < 256; ++i) {
        info.SetPaletteIndex(i, static_cast<uint16_t>(i < kColorCount ? i : 0));
    }
}
