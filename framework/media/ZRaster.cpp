/*
 * Draws lines and rectangles into 8-bit pixels and walks ellipses for a caller that does the
 * drawing. Line, Fill and LineBothEnds cut their work to the raster themselves, whereas
 * WalkEllipse only hands out coordinates, so its callback must do its own clipping. DrawShape
 * wraps a caller's drawing function so that exclusive-or works on shapes whose parts overlap.
 * Nothing is kept between calls.
 */
#include "framework/media/ZRaster.h"

#include "framework/media/XPcxBits.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

ZRaster ZRaster::Of(const XPixelRows &rows) {
    return ZRaster{rows.bits, rows.rowStep, rows.width, rows.height};
}

namespace ZRasterOps {

namespace {

// a + b x c / d, truncated toward zero; wide enough for any 32-bit coordinates.
int64_t Interpolate(int64_t a, int64_t b, int64_t c, int64_t d) {
    // The difference of two 32-bit coordinates can need 33 bits, so the product of two such
    // differences can overflow 64 bits; hence the 128-bit step. The divisor d must not be 0, which
    // the callers test first.
    return a + static_cast<int64_t>(static_cast<__int128>(b) * c / d);
}

inline void Put(uint8_t *p, uint8_t index, int32_t mode) {
    if (mode == kCopyMode) {
        *p = index;
    } else {
        *p ^= index;
    }
}

} // namespace

void Line(const ZRaster &raster, const XRect &box, const XPoint &from, const XPoint &to,
          uint8_t index, int32_t mode) {
    if (!raster.IsValid() || (mode != kCopyMode && mode != kXorMode)) {
        return;
    }
    const int64_t l = std::max<int64_t>(box.left, 0);
    const int64_t t = std::max<int64_t>(box.top, 0);
    const int64_t r = std::min<int64_t>(box.right, raster.width - 1);
    const int64_t b = std::min<int64_t>(box.bottom, raster.height - 1);
    // The edges are inclusive, so a box one pixel wide has l equal to r and still counts.
    if (l > r || t > b) {
        return;
    }
    // Says on which sides of the box a point lies: 8 above, 4 below, 2 right, 1 left, 0 inside. In
    // a 640 by 480 raster the point (700, -5) gives 8 + 2 = 10.
    auto code = [&](int64_t x, int64_t y) {
        int c = 0;
        if (y < t) {
            c |= 8;
        } else if (y > b) {
            c |= 4;
        }
        if (x > r) {
            c |= 2;
        } else if (x < l) {
            c |= 1;
        }
        return c;
    };
    int64_t x0 = from.x;
    int64_t y0 = from.y;
    int64_t x1 = to.x;
    int64_t y1 = to.y;
    int c0 = code(x0, y0);
    int c1 = code(x1, y1);
    // Truncated intersections could in principle keep a point bouncing between two edges; a
    // line that does not settle in a few moves is not drawn.
    for (int moves = 0; (c0 | c1) != 0; ++moves) {
        // A shared bit means both ends lie beyond the same edge, so no part of the line can cross
        // the box.
        if ((c0 & c1) != 0 || moves >= 16) {
            return;
        }
        // Each round moves one outside end along the line to an edge it violates, then classes it
        // again, because it may still be outside on the other axis. With the left edge at 0, a
        // line from (-10, 0) to (10, 20) gets y = 0 + 20 x 10 / 20 = 10 and now starts at (0, 10).
        const bool first = c0 != 0;
        const int c = first ? c0 : c1;
        int64_t x;
        int64_t y;
        if (c & (8 | 4)) {
            y = (c & 8) ? t : b;
            x = y1 == y0 ? x0 : Interpolate(x0, y - y0, x1 - x0, y1 - y0);
        } else {
            x = (c & 2) ? r : l;
            y = x1 == x0 ? y0 : Interpolate(y0, y1 - y0, x - x0, x1 - x0);
        }
        if (first) {
            x0 = x;
            y0 = y;
            c0 = code(x0, y0);
        } else {
            x1 = x;
            y1 = y;
            c1 = code(x1, y1);
        }
    }

    const int64_t dx = x1 - x0;
    const int64_t dy = y1 - y0;
    const ptrdiff_t xStep = dx < 0 ? -1 : 1;
    const ptrdiff_t yStep = dy < 0 ? -raster.rowStep : raster.rowStep;
    // Doubled deltas keep the half-pixel error term in whole numbers. For dx 4 and dy 2 the error
    // starts at 4 - 4 = 0 and the pixels are (0,0), (1,1), (2,1), (3,2); the end (4,2) is left
    // out. Both ends lie in the box and the walk stays in the rectangle they span, so Put needs no
    // bounds test.
    const int64_t a2x = 2 * std::llabs(dx);
    const int64_t a2y = 2 * std::llabs(dy);
    uint8_t *p = raster.Pixel(static_cast<int32_t>(x0), static_cast<int32_t>(y0));
    if (a2y < a2x) {
        int64_t error = a2y - (a2x >> 1);
        for (int64_t i = std::llabs(dx); i > 0; --i) {
            Put(p, index, mode);
            if (error >= 0) {
                p += yStep;
                error -= a2x;
            }
            p += xStep;
            error += a2y;
        }
    } else {
        int64_t error = a2x - (a2y >> 1);
        for (int64_t i = std::llabs(dy); i > 0; --i) {
            Put(p, index, mode);
            if (error >= 0) {
                p += xStep;
                error -= a2y;
            }
            p += yStep;
            error += a2x;
        }
    }
}

void Fill(const ZRaster &raster, const XRect &rect, uint8_t index, int32_t mode) {
    if (!raster.IsValid() || (mode != kCopyMode && mode != kXorMode)) {
        return;
    }
    const XRect r = rect.Intersect(raster.Bounds());
    if (r.IsEmpty()) {
        return;
    }
    // Goes row by row through Pixel, because rowStep may be negative or wider than the rectangle.
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint8_t *p = raster.Pixel(r.left, y);
        if (mode == kCopyMode) {
            std::memset(p, index, static_cast<size_t>(r.Width()));
        } else {
            for (int32_t x = 0; x < r.Width(); ++x) {
                p[x] ^= index;
            }
        }
    }
}

void LineBothEnds(const ZRaster &raster, const XRect &bounds, const XPoint &from, const XPoint &to,
                  uint8_t index) {
    if (!raster.IsValid()) {
        return;
    }
    const XRect box = bounds.Intersect(raster.Bounds());
    if (box.IsEmpty()) {
        return;
    }
    const int64_t x1 = to.x;
    const int64_t y1 = to.y;
    int64_t x = from.x;
    int64_t y = from.y;
    const int64_t adx = std::llabs(x1 - x);
    const int64_t ady = std::llabs(y1 - y);
    const int64_t sx = x1 < x ? -1 : 1;
    const int64_t sy = y1 < y ? -1 : 1;
    const int64_t a2x = 2 * adx;
    const int64_t a2y = 2 * ady;
    // The walk follows the whole unclipped line and tests each point here. The pixels inside the
    // bounds are therefore the same however the bounds cut the line, at the cost of steps outside
    // them.
    auto plot = [&] {
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
            *raster.Pixel(static_cast<int32_t>(x), static_cast<int32_t>(y)) = index;
        }
    };
    if (a2y < a2x) {
        int64_t error = a2y - adx;
        while (true) {
            plot();
            if (x == x1) {
                break;
            }
            if (error >= 0) {
                y += sy;
                error -= a2x;
            }
            x += sx;
            error += a2y;
        }
    } else {
        int64_t error = a2x - ady;
        // A line from a point to itself has both deltas 0 and comes here: one plot, then y equals
        // y1 and the loop ends.
        while (true) {
            plot();
            if (y == y1) {
                break;
            }
            if (error >= 0) {
                x += sx;
                error -= a2y;
            }
            y += sy;
            error += a2x;
        }
    }
}

void WalkEllipse(
    const Ellipse &e,
    const std::function<void(int32_t left, int32_t right, int32_t upper, int32_t lower)> &plot) {
    const int64_t w = e.width;
    const int64_t h = e.height;
    const int64_t rx = (w - 1) >> 1;
    const int64_t ry = (h - 1) >> 1;
    const int64_t cx = e.left + ((w - 1) >> 1);
    const int64_t cy = e.top + ((h - 1) >> 1);
    const int64_t rx2 = rx * rx;
    const int64_t ry2 = ry * ry;
    int64_t x = 0;
    // An even width has two middle columns, so the right half starts one column further on. Width
    // 10 gives rx 4 and columns running out from left + 4 and left + 5 to left and left + 9; width
    // 9 has the single middle column left + 4. yb does the same for an even height.
    int64_t xr = (w & 1) == 0 ? 1 : 0;
    int64_t yt = ry;
    int64_t yb = (h & 1) != 0 ? ry : ry + 1;
    auto emit = [&] {
        auto clamp = [](int64_t v) {
            return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        };
        plot(clamp(cx - x), clamp(cx + xr + e.extraWidth), clamp(cy - yt),
             clamp(cy + yb + e.extraHeight));
    };

    int64_t dx = 0;
    int64_t dy = 2 * rx2 * ry;
    // p tells whether the midpoint between two candidate pixels lies outside the ellipse; if so,
    // the row moves inward. dx and dy hold 2 x ry2 x x and 2 x rx2 x yt, kept up by addition, and
    // region 1 ends when they meet. A 9 by 9 circle plots the offsets (0,4), (1,4), (2,3) here,
    // then (3,3), (3,2), (4,1), (4,0) in region 2.
    int64_t p = ry2 + (rx2 >> 2) - rx2 * ry;
    while (dx < dy) {
        emit();
        if (p > 0) {
            --yt;
            --yb;
            p += 2 * rx2 - dy;
            dy -= 2 * rx2;
        }
        ++x;
        ++xr;
        dx += 2 * ry2;
        p += dx + ry2;
    }
    // Turns region 1's decision value into region 2's at the current point, so the second loop
    // goes on without a gap.
    p += ((((3 * rx2) - (3 * ry2)) >> 1) - dy - dx) >> 1;
    // Runs down to the middle row, yt 0, inclusive. A height of 0 makes ry -1, so neither loop
    // runs and nothing is plotted.
    while (yt >= 0) {
        emit();
        if (p < 0) {
            ++x;
            ++xr;
            dx += 2 * ry2;
            p += dx;
        }
        --yt;
        --yb;
        dy -= 2 * rx2;
        p += rx2 - dy;
    }
}

void DrawShape(
    const ZRaster &raster, uint8_t index, int32_t mode,
    const std::function<void(const ZRaster &raster, uint8_t index, int32_t mode)> &draw) {
    if (!raster.IsValid()) {
        return;
    }
    // Writing the same index twice changes nothing, so copy mode needs no mask.
    if (mode == kCopyMode) {
        draw(raster, index, kCopyMode);
        return;
    }
    if (mode != kXorMode) {
        return;
    }
    // The mask has the raster's width and height, one byte per pixel, so the drawing function
    // clips and addresses just as on the real pixels. However often it touches a pixel, the mask
    // holds 1 there and the pixel is toggled once: 5 with index 3 becomes 6, and a second drawing
    // makes it 5 again.
    std::vector<uint8_t> mask(static_cast<size_t>(raster.width) * raster.height, 0);
    const ZRaster maskRaster{mask.data(), raster.width, raster.width, raster.height};
    draw(maskRaster, 1, kCopyMode);
    const uint8_t *m = mask.data();
    for (int32_t y = 0; y < raster.height; ++y) {
        uint8_t *row = raster.Pixel(0, y);
        for (int32_t x = 0; x < raster.width; ++x, ++m) {
            if (*m != 0) {
                row[x] ^= index;
            }
        }
    }
}

} // namespace ZRasterOps
