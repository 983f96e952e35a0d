#pragma once
// ZMoviePalette: the colours a true-colour movie frame is drawn in while the screen has no
// display palette yet. The logo plays before the island sets one, and until then there is no
// inverse colour map to ask for the display's nearest colours; mapping to it would paint the
// whole frame in one colour. So the movie realises a palette of its own on the screen, as a
// movie window on a palette display does, and draws its frames in that.
//
// The palette is fixed: a 6 x 6 x 6 colour cube and 20 greys between its six grey levels, 236
// colours, as many as the system palette has free entries. A fixed palette rather than one
// chosen from each frame costs one table lookup a pixel (the same inverse map the display
// palette uses, built once), keeps the screen's colours still from one frame to the next (no
// flicker, and the host converts only the movie's rectangle), and is off by at most about 25 in
// a channel (about 5 on greys), which the era's lossy codecs hardly show.
//
// Main thread only.

#include "platform/DeviceContext.h"

#include <cstdint>

class ZMoviePalette {
public:
    static constexpr int32_t kColorCount = 236;

    // True while the display palette is not set: true-colour frames are then drawn in this
    // palette rather than the display's.
    static bool IsNeeded();

    // The palette's colour `index` as red, green, blue.
    static void GetColor(int32_t index, uint8_t rgb[3]);

    // The palette index nearest each of `count` pixels (red, green, blue each).
    static void MapPixels(const uint8_t *rgb, int32_t count, uint8_t *out);

    // Selects the palette into `dc`, realises it in the foreground, and fills `info`'s colour
    // table with the palette's indices: draw with DIB_PAL_COLORS.
    static void Select(platform::DeviceContext &dc, platform::BitmapInfo &info);
};
