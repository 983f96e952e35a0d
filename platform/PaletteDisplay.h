#pragma once
// The screen, as the game was made for it: a palette device. The screen is an 8-bit surface
// whose pixel values are indices into a 256-entry system palette; the host turns it into real
// pixels only when it presents a frame (ToRgb).
//
// The system palette holds the twenty standard static colours at 0-9 and 246-255, which no
// palette can move; entries 10-245 belong to whichever palette was last realised in the
// foreground. Realisation follows the rules a palette-device driver follows:
//   - in the foreground, an entry flagged PC_RESERVED or PC_NOCOLLAPSE takes the next free
//     system entry (10 upward); any other entry first looks for a system entry of exactly its
//     colour (the static colours first, then those placed by this realisation) and otherwise
//     takes the next free entry; when none is free it maps to the nearest colour;
//   - in the background nothing changes on the screen: each entry maps to the nearest system
//     colour.
// So an identity palette (the static colours at their own places, every other entry flagged)
// realised after the free entries were cleared lands one to one: pixel value i shows system
// entry i.
//
// One display per process, like the screen; tests reset it.

#include "platform/Palette.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// A view of 8-bit pixels: `pitch` bytes from one row to the next, row 0 at the top.
struct Surface8 {
    uint8_t *bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
};

// Rectangle with exclusive right and bottom edges, in device pixels.
struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class PaletteDisplay {
public:
    static constexpr uint32_t kPaletteSize = 256;
    static constexpr uint32_t kNumReserved = 20;
    static constexpr uint32_t kFirstFree = 10; // entries 10-245 are free for palettes
    static constexpr uint32_t kLastFree = 245;

    // The standard static colours: system entries 0-9 and 246-255 (index 0-9 and 10-19 here).
    static const std::array<PaletteEntry, 20> kStaticColors;

    static PaletteDisplay &Instance();

    // A fresh screen: black pixels, the static colours, the free entries black, no palette
    // realised. The display is a palette device unless told otherwise.
    void Reset(int32_t width = 640, int32_t height = 480);

    // False only to try the paths the framework takes on a true-colour display.
    bool IsPaletteDevice() const { return paletteDevice_; }
    void SetPaletteDevice(bool paletteDevice) { paletteDevice_ = paletteDevice; }

    Surface8 GetSurface();
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    const std::array<PaletteEntry, 256> &SystemPalette() const { return system_; }
    uint32_t GetSystemPaletteEntries(uint32_t start, uint32_t count, PaletteEntry *out) const;

    // Maps the palette's entries onto the system palette (see above) and remembers the mapping
    // in the palette. Answers the number of system entries whose colour changed.
    uint32_t RealizePalette(const PaletteHandle &palette, bool background);
    // The palette last realised in the foreground, or null.
    PaletteHandle ForegroundPalette() const { return foreground_.lock(); }

    // Index of the static colour nearest (r, g, b): what a solid brush of a plain RGB colour
    // paints with on a palette device.
    uint8_t NearestStaticIndex(uint8_t red, uint8_t green, uint8_t blue) const;
    // Index of the system entry nearest (r, g, b).
    uint8_t NearestSystemIndex(uint8_t red, uint8_t green, uint8_t blue) const;

    // The screen as true colours, 0x00RRGGBB per pixel, row by row: what the host shows.
    void ToRgb(std::vector<uint32_t> &out) const;
    // The true colour, 0x00RRGGBB, each pixel value shows now.
    std::array<uint32_t, 256> RgbLookup() const;
    // The pixels, row by row, Width() bytes a row.
    const uint8_t *Pixels() const { return pixels_.data(); }

private:
    friend class PaletteObject;
    PaletteDisplay() { Reset(); }
    void OnAnimate(const PaletteObject &palette, uint32_t start, uint32_t count);

    bool paletteDevice_ = true;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> pixels_;
    std::array<PaletteEntry, 256> system_{};
    std::weak_ptr<PaletteObject> foreground_;
};

// The classic system colours (GetSysColor) the framework asks for, as COLORREFs.
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
uint32_t GetSysColor(int index);

} // namespace platform
