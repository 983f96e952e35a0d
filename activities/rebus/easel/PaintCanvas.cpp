/*
 * Draws into the one-byte pixels of a map that stays locked while the canvas lives, apart from the
 * moment of a resize. Lines, frames, ellipses and brush stamps all end in FillRect, which does the
 * clipping, so their coordinates may lie outside the map. Flood fill, zooming and colour copying
 * write rows directly and check their own limits. Whatever resizes the map must go through Fit,
 * which renews the lock and the row address that the drawing relies on.
 */
#include "activities/rebus/easel/PaintCanvas.h"

#include "activities/rebus/easel/PaintBrush.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

int16_t S16(int32_t value) {
    // Keeps the low 16 bits, so 40000 becomes -25536.
    return static_cast<int16_t>(value);
}

} // namespace

PaintCanvas::PaintCanvas(XPixelMap *map) : map_(map), lock_(std::make_unique<XLocker>(*map)) {
    // The row address is read only once the lock is held.
    Bind();
}

PaintCanvas::~PaintCanvas() = default;

void PaintCanvas::Bind() {
    const XPixelRows rows = map_->GetPixelRows();
    base_ = rows.bits;
    rowBytes_ = static_cast<int32_t>(rows.rowStep);
}

void PaintCanvas::Fit(const XSize &size) {
    if (map_->GetSize() == size) {
        return;
    }
    // The lock is released for the resize and taken again after it. Bind must follow, since the
    // row address and step read earlier belong to the old size. When the size already matches, the
    // old pixels stay, so callers overwrite them.
    lock_.reset();
    map_->Resize(size);
    lock_ = std::make_unique<XLocker>(*map_);
    Bind();
}

void PaintCanvas::Clear(uint8_t colour) {
    FillRect(0, 0, map_->GetWidth(), map_->GetHeight(), colour);
}

void PaintCanvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                           uint8_t colour) {
    // The corners may come in any order. The right column and bottom row are not painted, and a
    // rectangle wholly outside the map becomes empty here.
    XRect rect(left, top, right, bottom);
    rect.Normalize();
    rect &= map_->GetBounds();
    if (rect.IsEmpty() || base_ == nullptr) {
        return;
    }
    const int32_t w = rect.Width();
    int32_t words = 0;
    int32_t rest = w;
    // Repeats the colour in all four bytes, 0x2A giving 0x2A2A2A2A, so that a row is filled four
    // pixels at a time. A width of 11 takes 2 words and 3 single bytes.
    const uint32_t pattern = 0x01010101u * colour;
    if (w >= 4) {
        words = w >> 2;
        rest = w - 4 * words;
    }
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        uint8_t *p = Row(y) + rect.left;
        for (int32_t i = 0; i < words; ++i, p += 4) {
            std::memcpy(p, &pattern, 4);
        }
        for (int32_t i = 0; i < rest; ++i) {
            *p++ = colour;
        }
    }
}

void PaintCanvas::PaintSquare(int32_t x, int32_t y, uint8_t colour, int32_t width) {
    // The point is the square's top left corner, not its centre, so a wide pen grows to the right
    // and down.
    FillRect(x, y, x + width, y + width, colour);
}

void PaintCanvas::FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            uint8_t colour, int32_t width) {
    XRect r(left, top, right, bottom);
    r.Normalize();
    if (r.IsEmpty()) {
        return;
    }
    // The bands start on the rectangle's edges and extend past its right and bottom by the pen
    // width. For (10, 10) to (20, 16) and width 2, the top covers rows 10 and 11, the sides rows
    // 12 to 15 and the bottom rows 16 and 17, with columns 10 to 21 in all.
    const int32_t w = width;
    FillRect(r.left, r.top, r.right + w, r.top + w, colour);
    FillRect(r.left, r.top + w, r.left + w, r.bottom, colour);
    FillRect(r.right, r.top + w, r.right + w, r.bottom, colour);
    FillRect(r.left, r.bottom, r.right + w, r.bottom + w, colour);
}

void PaintCanvas::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour,
                           int32_t width, bool useBrush) {
    int16_t ax = S16(x1);
    int16_t ay = S16(y1);
    int16_t bx = S16(x2);
    int16_t by = S16(y2);
    // Ordering the ends by x means that x only ever grows; step carries the direction of y.
    if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    // Lengths and decision terms are held in 16 bits and doubled below, so the longer side must
    // not exceed 16383.
    const int16_t dx = S16(bx - ax);
    int16_t dy = 0;
    int16_t step = 1;
    if (by < ay) {
        dy = S16(ay - by);
        step = -1;
    } else {
        dy = S16(by - ay);
    }
    int16_t x = ax;
    int16_t y = ay;
    auto plot = [&] {
        // A brush brings its own colour and size, so colour and width play no part then.
        if (useBrush) {
            StampBrush(x, y);
        } else {
            PaintSquare(x, y, colour, width);
        }
    };
    // Flat lines plot once per column, and the sign of d tells whether y moves too. From (0, 0) to
    // (4, 2), d starts at 0 and the points are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
    if (dy < dx) {
        int16_t d = S16(2 * dy - dx);
        const int16_t incE = S16(2 * dy);
        const int16_t incNE = S16(2 * (dy - dx));
        for (int32_t i = 0; i <= dx; ++i) {
            plot();
            x = S16(x + 1);
            if (d < 0) {
                d = S16(d + incE);
            } else {
                d = S16(d + incNE);
                y = S16(y + step);
            }
        }
        return;
    }
    // Steep and exactly diagonal lines plot once per row. A line of no length also comes here and
    // paints its single point.
    int16_t d = S16(2 * dx - dy);
    const int16_t incE = S16(2 * dx);
    const int16_t incNE = S16(2 * (dx - dy));
    plot();
    for (int32_t i = 0; i < dy; ++i) {
        y = S16(y + step);
        if (d < 0) {
            d = S16(d + incE);
        } else {
            d = S16(d + incNE);
            x = S16(x + 1);
        }
        plot();
    }
}

void PaintCanvas::PlotSymmetric(int16_t cx, int16_t cy, int16_t x, int16_t y, uint8_t colour,
                                int32_t width) {
    // Mirrors one point into the four quarters. On an axis two of the points coincide and are
    // painted twice, which changes nothing with a solid colour.
    PaintSquare(cx + x, cy + y, colour, width);
    PaintSquare(cx - x, cy + y, colour, width);
    PaintSquare(cx + x, cy - y, colour, width);
    PaintSquare(cx - x, cy - y, colour, width);
}

void PaintCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour,
                          int32_t width, bool filled) {
    XRect r(left, top, right, bottom);
    r.Normalize();
    if (r.IsEmpty()) {
        return;
    }
    // Half axes are cut to whole pixels: (0, 0) to (11, 8) gives a = 5, b = 4 and the centre (5,
    // 4), so rows 0 to 8 are reached.
    const int16_t a = S16((r.right - r.left) / 2);
    const int16_t b = S16((r.bottom - r.top) / 2);
    const int16_t cx = S16(r.left + a);
    const int16_t cy = S16(r.top + b);
    int16_t x = 0;
    int16_t y = b;
    const int32_t a2 = int32_t{a} * a;
    const int32_t b2 = int32_t{b} * b;
    const int32_t twoA2 = 2 * a2;
    const int32_t twoB2 = 2 * b2;
    int32_t d = b2 - b * a2 + a2 / 4;
    int32_t ddx = 0;
    int32_t ddy = b * twoA2;
    // Walks a quarter from its top, one column at a time, while the curve is flatter than 45
    // degrees; ddx is 2 * b2 * x and ddy is 2 * a2 * y. With a = 5 and b = 4 this plots (0, 4),
    // (1, 4), (2, 4) and (3, 3), then stops at ddx 128 against ddy 100.
    while (ddx < ddy) {
        if (filled) {
            DrawLine(cx - x, cy - y, cx - x, cy + y, colour, 1, false);
            DrawLine(cx + x, cy - y, cx + x, cy + y, colour, 1, false);
        } else {
            PlotSymmetric(cx, cy, x, y, colour, width);
        }
        if (d > 0) {
            y = S16(y - 1);
            ddy -= twoA2;
            d -= ddy;
        }
        x = S16(x + 1);
        ddx += twoB2;
        d += ddx + b2;
    }
    // The steep part moves one row at a time, so d is shifted from the midpoint between two rows
    // to the midpoint between two columns.
    d += ((3 * (a2 - b2)) / 2 - (ddx + ddy)) / 2;
    while (y >= 0) {
        if (filled) {
            DrawLine(cx - x, cy - y, cx + x, cy - y, colour, 1, false);
            DrawLine(cx - x, cy + y, cx + x, cy + y, colour, 1, false);
        } else {
            PlotSymmetric(cx, cy, x, y, colour, width);
        }
        if (d < 0) {
            x = S16(x + 1);
            ddx += twoB2;
            d += ddx;
        }
        y = S16(y - 1);
        ddy -= twoA2;
        d += a2 - ddy;
    }
}

void PaintCanvas::FrameEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                               uint8_t colour, int32_t width) {
    Ellipse(left, top, right, bottom, colour, width, false);
}

void PaintCanvas::FillEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              uint8_t colour) {
    Ellipse(left, top, right, bottom, colour, 1, true);
}

void PaintCanvas::StampBrush(int32_t px, int32_t py) {
    if (brush_ == nullptr || base_ == nullptr) {
        return;
    }
    const XSize size = brush_->GetSize();
    // The hotspot lands on the given point, so the stamp's corner can be outside the map.
    const XPoint origin = XPoint(px, py) - brush_->GetHotspot();
    const int32_t width = map_->GetWidth();
    const int32_t height = map_->GetHeight();
    int32_t firstRow = 0;
    int32_t rows = size.height;
    int32_t firstCol = 0;
    int32_t cols = size.width;
    // After clipping, rows and cols are end indexes into the mask, not counts. In a map 100 wide,
    // a 12-wide brush at x = 97 starts at 92 and uses mask columns 0 to 7; at x = 2 it starts at
    // -3 and uses columns 3 to 11.
    if (origin.x < 0) {
        firstCol = -origin.x;
    }
    if (origin.x + cols >= width) {
        cols = width - origin.x;
    }
    if (origin.y < 0) {
        firstRow = -origin.y;
    }
    if (origin.y + rows >= height) {
        rows = height - origin.y;
    }
    for (int32_t i = firstRow; i < rows; ++i) {
        for (int32_t j = firstCol; j < cols; ++j) {
            // Reads the pixel as it is now, so overlapping stamps blend with what earlier ones
            // left.
            const uint8_t p = Row(origin.y + i)[origin.x + j];
            const uint8_t now = brush_->PixelColor(i, j, p);
            if (now != p) {
                PaintSquare(origin.x + j, origin.y + i, now, 1);
            }
        }
    }
}

void PaintCanvas::FloodFill(int32_t x, int32_t y, uint8_t colour) {
    // The fill colour, target colour and limits are kept in members for FindSpan and the nested
    // FillSpans calls.
    fill_ = colour;
    width_ = S16(map_->GetWidth());
    lastRow_ = S16(map_->GetHeight() - 1);
    Bind();
    if (base_ == nullptr || x < 0 || y < 0 || x >= width_ || y > lastRow_) {
        return;
    }
    target_ = Row(y)[x];
    // Needed for the fill to end: painted pixels are recognised by no longer having the target
    // colour.
    if (target_ == fill_) {
        return;
    }
    FillSpans(S16(x), S16(y), y > 0 ? 1 : -1);
}

void PaintCanvas::FindSpan(int16_t y, int16_t x, int16_t &left, int16_t &right) const {
    const uint8_t *row = Row(y);
    left = x;
    right = x;
    // The result runs from left up to but not including right. With target pixels in columns 3 to
    // 6 and x = 5, left stops at 2 and steps back to 3, and right ends at 7. If the pixel at x
    // does not match, left ends beyond right and the span is empty.
    while (left > 0 && row[left] == target_) {
        --left;
    }
    if (row[left] != target_) {
        ++left;
    }
    while (right < width_ && row[right] == target_) {
        ++right;
    }
}

// Follows the first run of the next row in its own direction by iteration and hands every other
// run, above or below, to a call of its own.
void PaintCanvas::FillSpans(int16_t x, int16_t y, int16_t direction) {
    if (y > lastRow_) {
        return;
    }
    for (;;) {
        int16_t left = 0;
        int16_t right = 0;
        FindSpan(y, x, left, right);
        if (left >= right) {
            return;
        }
        // Painted before the neighbouring rows are scanned, so nested calls that come back to this
        // row do not take the span again.
        std::memset(Row(y) + left, fill_, static_cast<size_t>(right - left));
        // If the next row has no run, x stays and FindSpan finds an empty span there, which ends
        // the loop. The same happens when a nested call has already filled the chosen run.
        int16_t nextX = x;
        auto scan = [&](int16_t row, int16_t rowDirection) {
            const uint8_t *pixels = Row(row);
            int32_t runs = 0;
            bool inRun = false;
            // Only columns directly above or below the span are looked at, so the fill does not
            // leak through diagonal gaps; FindSpan widens a run that reaches further.
            for (int16_t c = left; c < right; ++c) {
                if (pixels[c] == target_) {
                    if (!inRun) {
                        if (runs == 0 && direction == rowDirection) {
                            nextX = c;
                        } else {
                            FillSpans(c, row, rowDirection);
                        }
                        ++runs;
                        inRun = true;
                    }
                } else {
                    inRun = false;
                }
            }
        };
        if (y + 1 <= lastRow_) {
            scan(S16(y + 1), 1);
        }
        if (y - 1 >= 0) {
            scan(S16(y - 1), -1);
        }
        x = nextX;
        y = S16(y + direction);
        if (y > lastRow_ || y < 0) {
            return;
        }
    }
}

void PaintCanvas::ZoomUpFrom(XPixelMap &source, int32_t factor) {
    if (factor < 1) {
        return;
    }
    const XSize from = source.GetSize();
    // Fit may resize this map before the source is read, so the source must be a different map.
    Fit(XSize(from.width * factor, from.height * factor));
    XLocker sourceLock(source);
    const XPixelRows in = source.GetPixelRows();
    if (in.bits == nullptr || base_ == nullptr) {
        return;
    }
    int32_t outY = 0;
    for (int32_t y = 0; y < from.height; ++y) {
        const uint8_t *src = in.bits + in.rowStep * y;
        // Each source row is written factor times: at factor 2, pixel (3, 1) fills columns 6 and 7
        // of rows 2 and 3.
        for (int32_t k = 0; k < factor; ++k, ++outY) {
            uint8_t *out = Row(outY);
            for (int32_t x = 0; x < from.width; ++x) {
                std::memset(out, src[x], static_cast<size_t>(factor));
                out += factor;
            }
        }
    }
}

void PaintCanvas::ZoomDownFrom(XPixelMap &source, int32_t factor) {
    if (factor < 1) {
        return;
    }
    const XSize from = source.GetSize();
    Fit(XSize(from.width / factor, from.height / factor));
    XLocker sourceLock(source);
    const XPixelRows in = source.GetPixelRows();
    if (in.bits == nullptr || base_ == nullptr) {
        return;
    }
    const int32_t outWidth = map_->GetWidth();
    const int32_t outHeight = map_->GetHeight();
    // Takes the top left pixel of each block without averaging, so it exactly undoes ZoomUpFrom at
    // the same factor. The output limits drop an incomplete last block: 7 columns at factor 2 give
    // 3, read from 0, 2 and 4.
    for (int32_t y = 0, outY = 0; y < from.height && outY < outHeight; y += factor, ++outY) {
        const uint8_t *src = in.bits + in.rowStep * y;
        uint8_t *out = Row(outY);
        for (int32_t x = 0, outX = 0; x < from.width && outX < outWidth; x += factor, ++outX) {
            out[outX] = src[x];
        }
    }
}

void PaintCanvas::CopyMatching(XPixelMap &source, uint8_t key, int32_t dx, int32_t dy,
                               const XRect &clip) {
    XLocker sourceLock(source);
    const XPixelRows in = source.GetPixelRows();
    if (in.bits == nullptr || base_ == nullptr) {
        return;
    }
    XRect limit = clip;
    // The clip is in this map's coordinates. Cutting it to the bounds also discards pixels that a
    // negative offset moves outside: with dx = -2, column 1 lands on -1 and is skipped.
    limit &= map_->GetBounds();
    for (int32_t r = 0; r < in.height; ++r) {
        const int32_t y = dy + r;
        if (y < limit.top || y >= limit.bottom) {
            continue;
        }
        const uint8_t *src = in.bits + in.rowStep * r;
        uint8_t *out = Row(y);
        for (int32_t c = 0; c < in.width; ++c) {
            const int32_t x = dx + c;
            // Other source colours act as transparent and leave the pixel beneath alone.
            if (src[c] == key && x >= limit.left && x < limit.right) {
                out[x] = key;
            }
        }
    }
}

void PaintCanvas::ReplaceColor(uint8_t from, uint8_t to) {
    if (base_ == nullptr) {
        return;
    }
    for (int32_t y = 0; y < map_->GetHeight(); ++y) {
        uint8_t *row = Row(y);
        std::replace(row, row + map_->GetWidth(), from, to);
    }
}

bool PaintCanvas::IsBlank() {
    // A map without pixels counts as blank, whereas IsSameAs treats it as different from
    // everything.
    if (base_ == nullptr) {
        return true;
    }
    for (int32_t y = 0; y < map_->GetHeight(); ++y) {
        const uint8_t *row = Row(y);
        if (std::any_of(row, row + map_->GetWidth(), [](uint8_t p) { return p != 0; })) {
            return false;
        }
    }
    return true;
}

// Only the pixels are compared, not the padding at the end of each row, which no drawing sets.
bool PaintCanvas::IsSameAs(XPixelMap *map) {
    // The sizes must match before the rows are compared, because this map's width and height drive
    // the loop.
    if (map == nullptr || map->GetSize() != map_->GetSize() || base_ == nullptr) {
        return false;
    }
    XLocker otherLock(*map);
    const XPixelRows other = map->GetPixelRows();
    if (other.bits == nullptr) {
        return false;
    }
    const auto width = static_cast<size_t>(map_->GetWidth());
    for (int32_t y = 0; y < map_->GetHeight(); ++y) {
        if (std::memcmp(Row(y), other.bits + other.rowStep * y, width) != 0) {
            return false;
        }
    }
    return true;
}

bool PaintCanvas::IsSameAsImage(int32_t imageId) {
    std::unique_ptr<XPixelMap> image;
    try {
        image = std::make_unique<XPixelMap>(imageId);
    } catch (const CException &) {
        // An image that fails to load with a CException counts as different, so the caller sees no
        // error.
        return false;
    }
    return IsSameAs(image.get());
}
