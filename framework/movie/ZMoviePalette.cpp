#include "framework/movie/ZMoviePalette.h"

#include "framework/media/CPalId.h"
#include "framework/media/XColorTable.h"
#include "platform/Palette.h"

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

} // namespace

bool ZMoviePalette::IsNeeded() {
    const CPalId *display = GetDisplayPalette();
    return display == nullptr || !display->IsCreated();
}

void ZMoviePalette::GetColor(int32_t index, uint8_t rgb[3]) {
    const uint8_t *color = Colors().data() + static_cast<size_t>(index) * 3;
    rgb[0] = color[0];
    rgb[1] = color[1];
    rgb[2] = color[2];
}

void ZMoviePalette::MapPixels(const uint8_t *rgb, int32_t count, uint8_t *out) {
    const uint8_t *map = InverseMap().data();
    constexpr int32_t shift = 8 - kMapBits;
    for (int32_t x = 0; x < count; ++x, rgb += 3) {
        out[x] = map[((rgb[0] >> shift) << (2 * kMapBits)) + ((rgb[1] >> shift) << kMapBits) +
                     (rgb[2] >> shift)];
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
