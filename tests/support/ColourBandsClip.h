#pragma once
// A true-colour clip of solid colour bands side by side, made by the ffmpeg program at test time
// in the codec asked for: a movie test plays it and looks for each band's colour on the screen.
// The bands are the six colours below, or a gradient of tinted greys (TintedGreys).

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct BandColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// Far (more than kBandTolerance in some channel) from the screen's twenty fixed colours and from
// one another: a frame drawn in the fixed colours, or in one colour, shows none of them.
inline constexpr std::array<BandColour, 6> kBandColours = {{{255, 153, 0},
                                                            {102, 51, 153},
                                                            {0, 204, 102},
                                                            {255, 102, 204},
                                                            {204, 153, 102},
                                                            {51, 153, 255}}};
inline constexpr int32_t kBandTolerance = 24;
// A multiple of the codecs' 4-pixel blocks, so no block mixes two bands.
inline constexpr int32_t kBandWidth = 32;
inline constexpr int32_t kBandsWidth = kBandWidth * static_cast<int32_t>(kBandColours.size());
inline constexpr int32_t kBandsHeight = 96;

// Grey 128 warmed one step more a band, red up and blue down (hue 30 degrees), from plain grey
// to a spread of 30: across the spread where a near-grey colour turns from grey to tinted.
inline constexpr int32_t kTintedGreyCount = 16;
inline constexpr int32_t kTintedGreyWidth = 16;

inline std::vector<BandColour> TintedGreys() {
    std::vector<BandColour> bands;
    for (int32_t k = 0; k < kTintedGreyCount; ++k) {
        bands.push_back({static_cast<uint8_t>(128 + k), 128, static_cast<uint8_t>(128 - k)});
    }
    return bands;
}

// Makes `name` in `folder`: `frames` frames of the bands (each `bandWidth` wide) at
// `framesPerSecond`, encoded with `codec` (ffmpeg's name). Answers its path, or "" when ffmpeg is
// missing or cannot encode it.
inline std::string MakeColourBandsClip(
    const TempDir &folder, const char *codec, int32_t frames, const std::string &name,
    const std::vector<BandColour> &colours = {kBandColours.begin(), kBandColours.end()},
    int32_t bandWidth = kBandWidth, int32_t framesPerSecond = 10) {
    const int32_t width = bandWidth * static_cast<int32_t>(colours.size());
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(width) * kBandsHeight * 3 * frames);
    for (int32_t f = 0; f < frames; ++f) {
        for (int32_t y = 0; y < kBandsHeight; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const BandColour &c = colours[static_cast<size_t>(x / bandWidth)];
                raw.insert(raw.end(), {c.red, c.green, c.blue});
            }
        }
    }
    folder.Write("bands.rgb", raw);
    const ProgramOutcome made =
        RunProgram("ffmpeg",
                   {"-nostdin", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                    std::to_string(width) + "x" + std::to_string(kBandsHeight), "-r",
                    std::to_string(framesPerSecond), "-i", "bands.rgb", "-c:v", codec, name},
                   folder.Path().string());
    return made.status == 0 ? folder.File(name) : std::string();
}

// Whether `shown` (pixels 0x00RRGGBB, from the band's middle) average the band's colour within
// the tolerance: a dithered band mixes neighbouring colours.
inline bool ShowsBand(const std::vector<uint32_t> &shown, const BandColour &band) {
    if (shown.empty()) {
        return false;
    }
    const auto near = [&](int shift, uint8_t want) {
        int64_t sum = 0;
        for (const uint32_t pixel : shown) {
            sum += (pixel >> shift) & 0xFF;
        }
        const int64_t mean = sum / static_cast<int64_t>(shown.size());
        return std::abs(mean - want) <= kBandTolerance;
    };
    return near(16, band.red) && near(8, band.green) && near(0, band.blue);
}

// The 8 x 8 pixels in the middle of band `band` of the clip shown with its top-left at (left,
// top), through `pixel` (x, y) -> 0x00RRGGBB.
template <typename PixelAt>
std::vector<uint32_t> BandMiddle(size_t band, int32_t left, int32_t top, PixelAt pixel,
                                 int32_t bandWidth = kBandWidth) {
    std::vector<uint32_t> shown;
    const int32_t x0 = left + static_cast<int32_t>(band) * bandWidth + bandWidth / 2 - 4;
    const int32_t y0 = top + kBandsHeight / 2 - 4;
    for (int32_t y = y0; y < y0 + 8; ++y) {
        for (int32_t x = x0; x < x0 + 8; ++x) {
            shown.push_back(pixel(x, y) & 0xFFFFFFu);
        }
    }
    return shown;
}

// What is wrong with the tinted greys as shown, "" when nothing: `shown` holds each band's
// middle (BandMiddle). Each patch's mean keeps its band's colour within 4 in every channel, so
// the tint stays and the shades next to each other stay next to each other, with no step where
// the greys turn tinted; from a spread of 6 on, the mean's hue is the band's 30 degrees within 15.
inline std::string TintedGreysFaults(const std::vector<std::vector<uint32_t>> &shown) {
    const std::vector<BandColour> bands = TintedGreys();
    std::ostringstream faults;
    for (size_t k = 0; k < bands.size() && k < shown.size(); ++k) {
        std::array<double, 3> mean{};
        for (const uint32_t pixel : shown[k]) {
            for (int c = 0; c < 3; ++c) {
                mean[static_cast<size_t>(c)] +=
                    ((pixel >> (16 - 8 * c)) & 0xFF) / static_cast<double>(shown[k].size());
            }
        }
        const std::array<double, 3> want = {static_cast<double>(bands[k].red),
                                            static_cast<double>(bands[k].green),
                                            static_cast<double>(bands[k].blue)};
        bool far = false;
        for (size_t c = 0; c < 3; ++c) {
            far = far || std::abs(mean[c] - want[c]) > 4.0;
        }
        // The hue of red, green, blue by the hexagon: 30 degrees where green lies midway.
        const double hue = mean[0] > mean[2] && mean[0] >= mean[1]
                               ? 60.0 * (mean[1] - mean[2]) / (mean[0] - mean[2])
                               : -1.0;
        const bool offHue = k >= 3 && std::abs(hue - 30.0) > 15.0;
        if (far || offHue) {
            faults << "band " << k << " (" << want[0] << ", " << want[1] << ", " << want[2]
                   << ") shows a mean of (" << mean[0] << ", " << mean[1] << ", " << mean[2]
                   << "), hue " << hue << "; ";
        }
    }
    if (shown.size() != bands.size()) {
        faults << shown.size() << " patches for " << bands.size() << " bands";
    }
    return faults.str();
}

} // namespace testsupport
