#pragma once
// Pixel maps and a display palette for the drawing tests: maps filled with one value, pixels
// read and written one at a time, and pictures of a map as rows of characters.

#include "framework/media/CDibG.h"
#include "framework/media/CPalId.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XPixelMap.h"
#include "platform/PaletteDisplay.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pixeltest {

// 768 bytes of red, green, blue: entry i is grey i.
inline std::vector<uint8_t> GreyRamp() {
    std::vector<uint8_t> rgb(768);
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<uint8_t>(i / 3);
    }
    return rgb;
}

// Colours spread over the cube between the static ones.
inline std::vector<uint8_t> SpreadColours() {
    std::vector<uint8_t> rgb(768);
    for (size_t i = 0; i < 256; ++i) {
        rgb[3 * i] = static_cast<uint8_t>((i * 37) & 0xFF);
        rgb[3 * i + 1] = static_cast<uint8_t>((i * 91) & 0xFF);
        rgb[3 * i + 2] = static_cast<uint8_t>(i);
    }
    return rgb;
}

// The display as the game sets it up for the life of the object: a fresh screen, top-down
// buffers and an identity palette of the colours (the static colours keep entries 0-9 and
// 246-255: black 0, red 249, blue 252, white 255).
class DisplayPalette {
public:
    explicit DisplayPalette(const std::vector<uint8_t> &rgb = GreyRamp()) {
        platform::PaletteDisplay::Instance().Reset();
        CDibG::InitDisplay(nullptr);
        palette_.SetRGBColors(rgb.data());
        SetDisplayPalette(&palette_);
    }
    ~DisplayPalette() {
        SetDisplayPalette(nullptr);
        CDibG::ResetDisplay();
        platform::PaletteDisplay::Instance().Reset();
    }
    DisplayPalette(const DisplayPalette &) = delete;
    DisplayPalette &operator=(const DisplayPalette &) = delete;

    CPalId &Palette() { return palette_; }

private:
    CPalId palette_;
};

inline std::unique_ptr<XPixelMap> FilledMap(int32_t w, int32_t h, uint8_t value = 0) {
    auto map = std::make_unique<XPixelMap>(XSize(w, h));
    XLocker lock(*map);
    for (int32_t y = 0; y < h; ++y) {
        std::memset(map->GetPixelAddress(0, y), value, static_cast<size_t>(w));
    }
    return map;
}

inline uint8_t PixelAt(XPixelMap &map, int32_t x, int32_t y) {
    XLocker lock(map);
    return *map.GetPixelAddress(x, y);
}

inline void SetPixel(XPixelMap &map, int32_t x, int32_t y, uint8_t value) {
    XLocker lock(map);
    *map.GetPixelAddress(x, y) = value;
}

// Every pixel, row by row.
inline std::vector<uint8_t> Pixels(XPixelMap &map) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        for (int32_t x = 0; x < map.GetWidth(); ++x) {
            out.push_back(PixelAt(map, x, y));
        }
    }
    return out;
}

// '#' where the pixel is `ink`, '.' where it is 0, '?' anywhere else.
inline std::vector<std::string> Picture(XPixelMap &map, uint8_t ink) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < map.GetWidth(); ++x) {
            const uint8_t p = PixelAt(map, x, y);
            row += p == ink ? '#' : (p == 0 ? '.' : '?');
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace pixeltest
