#pragma once
// ZMoviePalette: the colours a true-colour movie frame is drawn in while the screen has no
// display palette yet. The logo plays before the island sets one, and until then there is no
// inverse colour map to ask for the display's nearest colours; mapping to it would paint the
// whole frame in one colour. So the movie realises a palette of its own on the screen, as a
// movie window on a palette display does, and draws its frames in that.
//
// The palette is fixed: a 6 x 6 x 6 colour cube and 20 greys between its six grey levels, 236
// colours, as many as the system palette has free entries. A fixed palette rather than one
// chosen from each frame costs a few table lookups a pixel (the same kind of inverse map the
// display palette uses, built once), and keeps the screen's colours still from one frame to the
// next (no flicker, and the host converts only the movie's rectangle). An ordered dither hides
// the cube's steps (51 apart) in gradients and keeps a patch's mean colour; flat colours of the
// cube stay flat, and near-greys keep their tint, their grey dithered with the finer greys.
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

    // The palette index for each of `count` pixels (red, green, blue each) of a row, the first
    // at (x, y) in the frame: the nearest colour, dithered by the place.
    static void MapPixels(const uint8_t *rgb, int32_t count, int32_t x, int32_t y, uint8_t *out);

    // Selects the palette into `dc`, realises it in the foreground, and fills `info`'s colour
    // table with the palette's indices: draw with DIB_PAL_COLORS.
    static void Select(platform::DeviceContext &dc, platform::BitmapInfo &info);
};
