#pragma once
// A true-colour clip of solid colour bands side by side, made by the ffmpeg program at test time
// in the codec asked for: a movie test plays it and looks for each band's colour on the screen.

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <array>
#include <cstdint>
#include <cstdlib>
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

// Makes `name` in `folder`: `frames` frames of the bands at 10 a second, encoded with `codec`
// (ffmpeg's name). Answers its path, or "" when ffmpeg is missing or cannot encode it.
inline std::string MakeColourBandsClip(const TempDir &folder, const char *codec, int32_t frames,
                                       const std::string &name) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(kBandsWidth) * kBandsHeight * 3 * frames);
    for (int32_t f = 0; f < frames; ++f) {
        for (int32_t y = 0; y < kBandsHeight; ++y) {
            for (int32_t x = 0; x < kBandsWidth; ++x) {
                const BandColour &c = kBandColours[static_cast<size_t>(x / kBandWidth)];
                raw.insert(raw.end(), {c.red, c.green, c.blue});
            }
        }
    }
    folder.Write("bands.rgb", raw);
    const ProgramOutcome made =
        RunProgram("ffmpeg",
                   {"-nostdin", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                    std::to_string(kBandsWidth) + "x" + std::to_string(kBandsHeight), "-r", "10",
                    "-i", "bands.rgb", "-c:v", codec, name},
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
std::vector<uint32_t> BandMiddle(size_t band, int32_t left, int32_t top, PixelAt pixel) {
    std::vector<uint32_t> shown;
    const int32_t x0 = left + static_cast<int32_t>(band) * kBandWidth + kBandWidth / 2 - 4;
    const int32_t y0 = top + kBandsHeight / 2 - 4;
    for (int32_t y = y0; y < y0 + 8; ++y) {
        for (int32_t x = x0; x < x0 + 8; ++x) {
            shown.push_back(pixel(x, y) & 0xFFFFFFu);
        }
    }
    return shown;
}

} // namespace testsupport
