#include "framework/movie/ZMoviePalette.h"

#include "framework/media/CPalId.h"
#include "framework/media/XColorTable.h"
#include "platform/Palette.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr int32_t kCubeLevels = 6;
constexpr int32_t kCubeStep = 255 / (kCubeLevels - 1); // 51
constexpr int32_t kGreysBetween = 4;
constexpr int32_t kGreySteps = kGreysBetween + 1; // the greys' steps within one of the cube's

// A grey's value `step` fifths of the cube's step above one of the cube's grey levels.
constexpr int32_t GreyAbove(int32_t step) {
    return (step * kCubeStep + kGreySteps / 2) / kGreySteps;
}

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
                const auto grey = static_cast<uint8_t>(level * kCubeStep + GreyAbove(k));
                table[at++] = grey;
                table[at++] = grey;
                table[at++] = grey;
            }
        }
        return table;
    }();
    return colors;
}

// Ordered dithering on the cube, the same threshold for the three channels: at a place whose
// threshold is t (0 to 1), a channel rounds up to the cube's next level when its remainder above
// the level below is at least (1 - t) of the step, so a patch's mean keeps the colour's own, and
// a colour of the cube comes out as itself. A near-grey colour then comes out as greys of the
// cube at most places and, at the places between its channels' rounding points, as the tinted
// colour of the cube that carries its tint. Those grey places are given the finer greys instead,
// dithered between two neighbours to the mean of the cube's greys they replace: the tint stays
// and the greys do not speckle a whole step apart, whatever the tint.
//
// All in whole numbers: a channel's rounding point in 51sts of the step (1 to 51), thresholds in
// 1632nds (51 x 32), a 4 x 4 Bayer matrix's (2b + 1) / 32.
struct Channel {
    int32_t level;
    int32_t rise; // rounds up where the threshold is at least rise / 51
};

constexpr int32_t kThresholdScale = 32; // a rise in thresholds' units is rise x 32

const std::array<Channel, 256> &Channels() {
    static const std::array<Channel, 256> channels = [] {
        std::array<Channel, 256> table{};
        for (int32_t v = 0; v < 256; ++v) {
            table[static_cast<size_t>(v)] = {v / kCubeStep, kCubeStep - v % kCubeStep};
        }
        return table;
    }();
    return channels;
}

constexpr std::array<int32_t, 16> kThresholds = [] {
    constexpr std::array<int32_t, 16> bayer = {0, 8,  2, 10, 12, 4, 14, 6,
                                               3, 11, 1, 9,  15, 7, 13, 5};
    std::array<int32_t, 16> table{};
    for (size_t i = 0; i < table.size(); ++i) {
        table[i] = (2 * bayer[i] + 1) * kCubeStep;
    }
    return table;
}();

// Per place, each value's level of the cube there, so a pixel costs three lookups.
const std::array<std::array<uint8_t, 256>, 16> &PlacedLevels() {
    static const std::array<std::array<uint8_t, 256>, 16> levels = [] {
        std::array<std::array<uint8_t, 256>, 16> table{};
        for (size_t t = 0; t < table.size(); ++t) {
            for (size_t v = 0; v < 256; ++v) {
                const Channel &c = Channels()[v];
                table[t][v] = static_cast<uint8_t>(
                    c.level + (kThresholds[t] >= c.rise * kThresholdScale ? 1 : 0));
            }
        }
        return table;
    }();
    return levels;
}

// The palette index of the grey `fifths` fifths of the cube's step above black.
int32_t GreyIndex(int32_t fifths) {
    const int32_t level = fifths / kGreySteps;
    const int32_t step = fifths % kGreySteps;
    if (step == 0) {
        return level * (kCubeLevels * kCubeLevels + kCubeLevels + 1);
    }
    return kCubeLevels * kCubeLevels * kCubeLevels + level * kGreysBetween + step - 1;
}

// The fine greys of a colour the cube gives as grey at some places: the cube's greys of the
// colour, pooled over the thresholds that give grey (one stretch at the highest channel's level,
// and, when the channels share their level, one a level up), average level + up / span; a
// place's rank within that pool dithers between the two fine greys round the average.
struct GreyPool {
    int32_t top = 0;   // thresholds below it lie in the stretch at the level...
    int32_t below = 0; // ...which starts here
    int32_t skip = 0;  // the rest, from the stretch a level up, rank on after it
    int32_t gap = 0;   // rank x gap >= bar: the upper grey
    int32_t bar = 0;
    uint8_t lower = 0;
    uint8_t upper = 0;

    uint8_t At(int32_t t) const {
        const int32_t rank = t < top ? t - below : t - skip;
        return rank * gap >= bar ? upper : lower;
    }
};

GreyPool PoolGreys(const Channel &r, const Channel &g, const Channel &b) {
    const int32_t level = std::max({r.level, g.level, b.level});
    int32_t below = 0;       // the latest rise of a channel a level lower
    int32_t top = kCubeStep; // the earliest rise of a channel at the level
    int32_t last = 0;        // the latest rise of all
    bool shared = true;
    for (const Channel *c : {&r, &g, &b}) {
        if (c->level == level) {
            top = std::min(top, c->rise);
        } else {
            below = std::max(below, c->rise);
            shared = false;
        }
        last = std::max(last, c->rise);
    }
    const int32_t low = std::max(top - below, 0);     // thresholds grey at the level
    const int32_t up = shared ? kCubeStep - last : 0; // and a level up
    const int32_t span = std::max(low + up, 1);
    // The average above the level is 51 x up / span; the fine greys above it lie at GreyAbove.
    const int32_t above = kCubeStep * up;
    int32_t step = 0;
    while (step + 1 < kGreySteps && GreyAbove(step + 1) * span <= above) {
        ++step;
    }
    GreyPool pool;
    pool.top = top * kThresholdScale;
    pool.below = below * kThresholdScale;
    pool.skip = (last - low) * kThresholdScale;
    pool.gap = (GreyAbove(step + 1) - GreyAbove(step)) * span;
    pool.bar = kThresholdScale * span * (pool.gap - (above - GreyAbove(step) * span));
    pool.lower = static_cast<uint8_t>(GreyIndex(level * kGreySteps + step));
    pool.upper = static_cast<uint8_t>(GreyIndex(level * kGreySteps + step + 1));
    return pool;
}

} // namespace

bool ZMoviePalette::IsNeeded() {
    const CPalId *display = GetDisplayPalette();
    return display == nullptr || !display->IsCreated();
}

void ZMoviePalette::MapPixels(const uint8_t *rgb, int32_t count, int32_t x, int32_t y,
                              uint8_t *out) {
    const std::array<Channel, 256> &channels = Channels();
    const std::array<std::array<uint8_t, 256>, 16> &placed = PlacedLevels();
    const size_t row = static_cast<size_t>(y & 3) * 4;
    // Flat and slowly changing greys repeat their colour: its pool is kept for the next pixel.
    uint32_t pooled = UINT32_MAX;
    GreyPool pool;
    for (int32_t i = 0; i < count; ++i, rgb += 3) {
        const size_t place = row + static_cast<size_t>((x + i) & 3);
        const std::array<uint8_t, 256> &levels = placed[place];
        const int32_t red = levels[rgb[0]];
        const int32_t green = levels[rgb[1]];
        const int32_t blue = levels[rgb[2]];
        if (red != green || green != blue) {
            out[i] = static_cast<uint8_t>((red * kCubeLevels + green) * kCubeLevels + blue);
            continue;
        }
        const uint32_t colour = uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
        if (colour != pooled) {
            pool = PoolGreys(channels[rgb[0]], channels[rgb[1]], channels[rgb[2]]);
            pooled = colour;
        }
        out[i] = pool.At(kThresholds[place]);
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
