/*
 * Draws 8-bit pictures and solid fills into an 8-bit surface, either the display's or one passed
 * in, turning colours into surface indices on the way. StretchDIBits and TransparentDIBits both
 * end in CopyDIBits, which clips the target, builds a 256-entry translation table and then copies
 * pixels within the visible spans. Targets are shifted by the origin before clipping, because the
 * clip box is in surface coordinates. On the display, a selected palette is matched by nearest
 * colour until it reports itself realized; from then on its own mapping is used.
 */
#include "platform/DeviceContext.h"

#include "platform/Print.h"

#include <algorithm>
#include <cstring>

namespace platform {

RgbQuad BitmapInfo::Quad(uint32_t i) const {
    // The mask wraps the index, so 256 reads entry 0 instead of running past the table.
    const size_t at = static_cast<size_t>(i & 255) * 4;
    return RgbQuad{colors[at], colors[at + 1], colors[at + 2], colors[at + 3]};
}

void BitmapInfo::SetQuad(uint32_t i, RgbQuad quad) {
    const size_t at = static_cast<size_t>(i & 255) * 4;
    colors[at] = quad.blue;
    colors[at + 1] = quad.green;
    colors[at + 2] = quad.red;
    colors[at + 3] = quad.reserved;
}

// The same bytes serve as colours or as 16-bit palette indices, low byte first. Index 3 sits in
// bytes 6 and 7, which Quad(1) reads as red and reserved, so a table must be read the way it was
// filled.
uint16_t BitmapInfo::PaletteIndex(uint32_t i) const {
    const size_t at = static_cast<size_t>(i & 255) * 2;
    return static_cast<uint16_t>(colors[at] | (colors[at + 1] << 8));
}

void BitmapInfo::SetPaletteIndex(uint32_t i, uint16_t index) {
    const size_t at = static_cast<size_t>(i & 255) * 2;
    colors[at] = static_cast<uint8_t>(index);
    colors[at + 1] = static_cast<uint8_t>(index >> 8);
}

DeviceContext::DeviceContext()
    : surface_(PaletteDisplay::Instance().GetSurface()), display_(true) {}

DeviceContext::DeviceContext(Surface8 surface) : surface_(surface) {}

int32_t DeviceContext::GetDeviceCaps(int index) const {
    // A context on a passed-in surface counts as palettised whatever the display is.
    const bool palettised = !display_ || PaletteDisplay::Instance().IsPaletteDevice();
    switch (index) {
    case HORZRES:
        return printJob_ ? printJob_->PageInfo().printableWidth : surface_.width;
    case VERTRES:
        return printJob_ ? printJob_->PageInfo().printableHeight : surface_.height;
    case HORZSIZE:
        // Millimetres at 96 pixels per 25.4 mm, with 480 added to round to nearest: 640 pixels
        // give 163040 / 960 = 169. Unlike HORZRES, this ignores a print job.
        return (surface_.width * 254 + 480) / 960;
    case VERTSIZE:
        return (surface_.height * 254 + 480) / 960;
    case BITSPIXEL:
        return palettised ? 8 : 24;
    case RASTERCAPS:
        return palettised ? RC_PALETTE : 0;
    case SIZEPALETTE:
        return palettised ? 256 : 0;
    case NUMRESERVED:
        return palettised ? static_cast<int32_t>(PaletteDisplay::kNumReserved) : 0;
    default:
        return 0;
    }
}

// Only stores the palette and its background flag; the display's colours are not touched until
// RealizePalette. The caller gets the old handle back and can select it again afterwards.
PaletteHandle DeviceContext::SelectPalette(PaletteHandle palette, bool forceBackground) {
    PaletteHandle previous = std::move(palette_);
    palette_ = std::move(palette);
    background_ = forceBackground;
    return previous;
}

uint32_t DeviceContext::RealizePalette() {
    if (!display_ || !palette_ || !PaletteDisplay::Instance().IsPaletteDevice()) {
        return 0;
    }
    return PaletteDisplay::Instance().RealizePalette(palette_, background_);
}

// The rectangle is copied into a region, so the caller's need not outlive the call; null removes
// the clip.
void DeviceContext::SelectClipRect(const IntRect *clip) {
    if (clip != nullptr) {
        clip_ = Region::FromRect(*clip);
    } else {
        clip_.reset();
    }
}

IntRect DeviceContext::GetClipBox() const {
    IntRect box{0, 0, surface_.width, surface_.height};
    if (clip_) {
        const IntRect c = clip_->Box();
        box.left = std::max(box.left, c.left);
        box.top = std::max(box.top, c.top);
        box.right = std::min(box.right, c.right);
        box.bottom = std::min(box.bottom, c.bottom);
    }
    // A clip wholly outside the surface would leave right below left; raising it gives a zero
    // width, never a negative one.
    if (box.right < box.left) {
        box.right = box.left;
    }
    if (box.bottom < box.top) {
        box.bottom = box.top;
    }
    return box;
}

uint8_t DeviceContext::SurfaceIndexOfPaletteEntry(uint32_t index) const {
    if (!display_) {
        // Off the display, palette indices are stored as they are, capped at 255.
        return static_cast<uint8_t>(std::min<uint32_t>(index, 255));
    }
    const PaletteDisplay &display = PaletteDisplay::Instance();
    if (!palette_) {
        // The default palette: the twenty static colours in order.
        if (index >= PaletteDisplay::kNumReserved) {
            return 0;
        }
        // The static colours sit at both ends of the system palette: 0 to 9 keep their place,
        // while 10 becomes kLastFree + 1 and 19 becomes kLastFree + 10.
        return static_cast<uint8_t>(index < 10 ? index
                                               : index - 10 + PaletteDisplay::kLastFree + 1);
    }
    if (index >= palette_->GetEntryCount()) {
        return 0;
    }
    if (palette_->IsRealized()) {
        return palette_->SystemIndexOf(index);
    }
    PaletteEntry e;
    palette_->GetEntries(index, 1, &e);
    return display.NearestSystemIndex(e.red, e.green, e.blue);
}

// Works in two steps: finds the nearest entry in the selected palette, then maps that entry to its
// surface index. With no palette, or an empty one, it matches the static colours, even off the
// display.
uint8_t DeviceContext::SurfaceIndexOfColor(uint8_t red, uint8_t green, uint8_t blue) const {
    if (!palette_ || palette_->GetEntryCount() == 0) {
        return PaletteDisplay::Instance().NearestStaticIndex(red, green, blue);
    }
    std::array<PaletteEntry, 256> entries{};
    const uint32_t n = palette_->GetEntries(0, 256, entries.data());
    return SurfaceIndexOfPaletteEntry(NearestEntry(entries.data(), n, red, green, blue));
}

// Resolves all 256 pixel values up front, so the copy loop needs one lookup per pixel rather than
// a colour search.
std::array<uint8_t, 256> DeviceContext::TranslationFor(const BitmapInfo &info,
                                                       uint32_t usage) const {
    std::array<uint8_t, 256> table{};
    for (uint32_t v = 0; v < 256; ++v) {
        if (usage == DIB_PAL_COLORS) {
            table[v] = SurfaceIndexOfPaletteEntry(info.PaletteIndex(v));
        } else {
            const RgbQuad q = info.Quad(v);
            table[v] = SurfaceIndexOfColor(q.red, q.green, q.blue);
        }
    }
    return table;
}

int32_t DeviceContext::StretchDIBits(int32_t xDest, int32_t yDest, int32_t destWidth,
                                     int32_t destHeight, int32_t xSrc, int32_t ySrc,
                                     int32_t srcWidth, int32_t srcHeight, const uint8_t *bits,
                                     const BitmapInfo &info, uint32_t usage, uint32_t rop) {
    if (rop != SRCCOPY) {
        return 0;
    }
    return CopyDIBits(xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits,
                      info, usage, false);
}

int32_t DeviceContext::TransparentDIBits(int32_t xDest, int32_t yDest, int32_t destWidth,
                                         int32_t destHeight, int32_t xSrc, int32_t ySrc,
                                         int32_t srcWidth, int32_t srcHeight, const uint8_t *bits,
                                         const BitmapInfo &info, uint32_t usage) {
    return CopyDIBits(xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits,
                      info, usage, true);
}

int32_t DeviceContext::CopyDIBits(int32_t xDest, int32_t yDest, int32_t destWidth,
                                  int32_t destHeight, int32_t xSrc, int32_t ySrc, int32_t srcWidth,
                                  int32_t srcHeight, const uint8_t *bits, const BitmapInfo &info,
                                  uint32_t usage, bool skipZero) {
    if (bits == nullptr || surface_.bits == nullptr || destWidth <= 0 || destHeight <= 0 ||
        srcWidth <= 0 || srcHeight <= 0 || info.header.bitCount != 8 || info.header.width <= 0 ||
        info.header.height == 0) {
        return 0;
    }
    const int64_t picWidth = info.header.width;
    // Widened before negating, because the lowest 32-bit height has no positive 32-bit
    // counterpart.
    const int64_t picHeight =
        info.header.height < 0 ? -int64_t{info.header.height} : int64_t{info.header.height};
    const bool topDown = info.header.height < 0;
    // Rows are padded to whole 4-byte units: a width of 5 gives (40 + 31) / 32 = 2 units, or 8
    // bytes.
    const int64_t rowBytes = ((picWidth * 8 + 31) / 32) * 4;
    // ySrc counts up from the picture's bottom edge: with height 100, ySrc 10 and srcHeight 30,
    // the first row taken is 60 from the top.
    const int64_t srcTop = picHeight - ySrc - srcHeight;

    const int64_t left = int64_t{xDest} + originX_;
    const int64_t top = int64_t{yDest} + originY_;
    const IntRect box = GetClipBox();
    const int64_t x0 = std::max<int64_t>(left, box.left);
    const int64_t x1 = std::min<int64_t>(left + destWidth, box.right);
    const int64_t y0 = std::max<int64_t>(top, box.top);
    const int64_t y1 = std::min<int64_t>(top + destHeight, box.bottom);
    // Leaves before the table is built, which is the costly part when nothing would be drawn.
    if (x0 >= x1 || y0 >= y1) {
        return 0;
    }

    const std::array<uint8_t, 256> table = TranslationFor(info, usage);
    int32_t rows = 0;
    for (int64_t y = y0; y < y1; ++y) {
        // Scales from the unclipped top, so clipping hides rows without shifting the picture. With
        // 10 source rows over 20 target rows, offset 7 takes row 3.
        const int64_t picRow = srcTop + (y - top) * srcHeight / destHeight;
        if (picRow < 0 || picRow >= picHeight) {
            continue;
        }
        // picRow counts from the top; in a bottom-up picture the top row is stored last, hence the
        // reversal.
        const uint8_t *source = bits + (topDown ? picRow : picHeight - 1 - picRow) * rowBytes;
        uint8_t *dest = surface_.bits + y * surface_.pitch;
        ForVisibleSpans(y, x0, x1, [&](int64_t a, int64_t b) {
            for (int64_t x = a; x < b; ++x) {
                const int64_t column = xSrc + (x - left) * srcWidth / destWidth;
                // Transparency tests the source value before translation, so another value that
                // translates to index 0 is still drawn.
                if (column >= 0 && column < picWidth && !(skipZero && source[column] == 0)) {
                    dest[x] = table[source[column]];
                }
            }
        });
        // Counts target rows that fall inside both clip box and picture, even if no pixel in them
        // was written.
        ++rows;
    }
    return rows;
}

void DeviceContext::FillSolidRect(const IntRect &rect, uint32_t colorRef) {
    if (surface_.bits == nullptr) {
        return;
    }
    // Red is in the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    const uint8_t red = static_cast<uint8_t>(colorRef);
    const uint8_t green = static_cast<uint8_t>(colorRef >> 8);
    const uint8_t blue = static_cast<uint8_t>(colorRef >> 16);
    // On the display a fill uses the static colours even when a palette is selected; elsewhere it
    // goes through that palette.
    const uint8_t value = display_ ? PaletteDisplay::Instance().NearestStaticIndex(red, green, blue)
                                   : SurfaceIndexOfColor(red, green, blue);
    const IntRect box = GetClipBox();
    const int64_t x0 = std::max<int64_t>(int64_t{rect.left} + originX_, box.left);
    const int64_t x1 = std::min<int64_t>(int64_t{rect.right} + originX_, box.right);
    const int64_t y0 = std::max<int64_t>(int64_t{rect.top} + originY_, box.top);
    const int64_t y1 = std::min<int64_t>(int64_t{rect.bottom} + originY_, box.bottom);
    // The x test keeps an empty or reversed range from reaching memset, where a negative length
    // would become a huge size.
    for (int64_t y = y0; y < y1 && x0 < x1; ++y) {
        ForVisibleSpans(y, x0, x1, [&](int64_t a, int64_t b) {
            std::memset(surface_.bits + y * surface_.pitch + a, value, static_cast<size_t>(b - a));
        });
    }
}

} // namespace platform
