#pragma once
// The pixel-map drawer's raster code: lines, spans and ellipses written straight into 8-bit
// pixels, one palette index at a time.
//
// A ZRaster is a view of 8-bit pixels: the address of pixel (0, 0) and the step from one row to
// the next one down, which is negative for a bottom-up buffer. Every routine here keeps to the
// view: a line is clipped to a box before a pixel is written, a span to the view's bounds, so no
// argument, however it lies, writes outside the pixels.
//
// Modes: 0 sets the index, 1 combines it by exclusive-or with what is there; the routines draw
// nothing for any other mode. A shape made of several lines and spans (a frame, an ellipse)
// touches some pixels more than once; in mode 1 it is drawn into a mask first and each of its
// pixels toggled once, so that drawing it twice leaves the picture as it was.
//
// The ellipse walk is the drawer's integer midpoint walk: region 1 steps x while the slope is
// gentle, region 2 steps y; both plot the four symmetric points, with the straight parts of a
// round rectangle (EW, EH) between the halves. The radii are (width - 1) / 2 and
// (height - 1) / 2 for ovals and round-rectangle corners alike, so a corner's arcs stay inside
// its box and meet the straight edges whatever the corner's size. Products are taken in 64 bits
// so large shapes cannot overflow.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct XPixelRows;

struct ZRaster {
    uint8_t *origin = nullptr; // pixel (0, 0)
    ptrdiff_t rowStep = 0;     // bytes from a row to the one below it
    int32_t width = 0;
    int32_t height = 0;

    uint8_t *Pixel(int32_t x, int32_t y) const { return origin + y * rowStep + x; }
    XRect Bounds() const { return XRect(0, 0, width, height); }
    bool IsValid() const { return origin != nullptr && width > 0 && height > 0; }

    // The view of rows as a pixel map hands them out (XPixelMap::GetPixelRows).
    static ZRaster Of(const XPixelRows &rows);
};

namespace ZRasterOps {

inline constexpr int32_t kCopyMode = 0;
inline constexpr int32_t kXorMode = 1;

// The line from `from` to `to` within `box` (all four edges inside: right and bottom are the
// last column and row), clipped by Cohen-Sutherland and walked by Bresenham; the end point is
// not drawn. The box is cut to the raster first.
void Line(const ZRaster &raster, const XRect &box, const XPoint &from, const XPoint &to,
          uint8_t index, int32_t mode);

// The rectangle's pixels (right and bottom exclusive), cut to the raster.
void Fill(const ZRaster &raster, const XRect &rect, uint8_t index, int32_t mode);

// The helpers' line: both end points drawn (a point to itself is one pixel), only the pixels
// inside `bounds` (right and bottom exclusive, cut to the raster) written.
void LineBothEnds(const ZRaster &raster, const XRect &bounds, const XPoint &from, const XPoint &to,
                  uint8_t index);

struct Ellipse {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t extraWidth = 0;  // EW
    int32_t extraHeight = 0; // EH
};

// Walks the ellipse and calls plot (left column, right column, upper row, lower row) at every
// step.
void WalkEllipse(
    const Ellipse &e,
    const std::function<void(int32_t left, int32_t right, int32_t upper, int32_t lower)> &plot);

// Draws a shape made of several lines and spans: `draw` receives the raster, index and mode to
// use. In mode 1 it is given a mask raster and the mask's pixels are toggled once afterwards.
void DrawShape(const ZRaster &raster, uint8_t index, int32_t mode,
               const std::function<void(const ZRaster &raster, uint8_t index, int32_t mode)> &draw);

} // namespace ZRasterOps
