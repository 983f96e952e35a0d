/*
 * Blends 8-bit pixel maps by looking up each pair of source and destination indices in a table of
 * ready-made mixes. BlendPixMapAt hands over to BlendPixMapRect, which cuts the rectangles, has
 * FindBlendTable bring the shared table up to date and then runs BlendRow along the rows. The
 * cache keeps one table with the colours and opacity it was built for, so two opacities used in
 * turn rebuild it at each change.
 */
#include "framework/media/TranslucentBlend.h"

#include "framework/media/XByteTable2D.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/ZRaster.h"

#include <algorithm>
#include <cmath>

namespace {

struct BlendCache {
    // Starts at 1 x 1 so that the full table is allocated only when a blend first needs it; a
    // height below 256 means it has not been made yet.
    XByteTable2D table{1, 1};
    XColorTable sourceColors; // the system palette until the first build
    XColorTable destColors;
    float opacity = 0.0f;
    int32_t builds = 0;
};

BlendCache &Cache() {
    static BlendCache cache;
    return cache;
}

uint8_t Mix(float a, uint8_t source, float b, uint8_t dest) {
    // At opacity 0.25 a source channel of 200 over 100 gives 50 + 75 = 125.
    const float mixed = a * static_cast<float>(source) + b * static_cast<float>(dest);
    // Truncated toward zero; an opacity outside 0..1 cannot push a channel out of its byte.
    return static_cast<uint8_t>(std::clamp(static_cast<int32_t>(mixed), 0, 255));
}

void BlendRow(const uint8_t *source, uint8_t *dest, int32_t count, const XByteTable2D &table) {
    for (int32_t x = 0; x < count; ++x) {
        dest[x] = *table.Entry(source[x], dest[x]);
    }
}

} // namespace

int32_t FindBlendTable(XPixelMap & /*source*/, XPixelMap & /*dest*/, float opacity) {
    try {
        BlendCache &cache = Cache();
        // Every pixel map is on the display palette, so both maps' colours are the display's.
        const XColorTable &sourceColors = GetDisplayColorTable();
        const XColorTable &destColors = GetDisplayColorTable();
        // The opacity is compared exactly, so even a tiny change costs a rebuild of 65536
        // nearest-colour searches.
        if (cache.sourceColors != sourceColors || cache.destColors != destColors ||
            opacity != cache.opacity || cache.table.GetHeight() < 256) {
            if (cache.table.GetHeight() < 256) {
                cache.table = XByteTable2D(256, 256);
            }
            cache.sourceColors = sourceColors;
            cache.destColors = destColors;
            cache.opacity = opacity;
            const float a = opacity;
            const float b = 1.0f - a;
            for (int32_t d = 0; d < 256; ++d) {
                const XRGBColor dc = cache.destColors.GetEntry(d);
                uint8_t *row = cache.table.Entry(0, d);
                for (int32_t s = 0; s < 256; ++s) {
                    const XRGBColor sc = cache.sourceColors.GetEntry(s);
                    row[s] =
                        FindNearestDisplayIndex(XRGBColor(Mix(a, sc.GetRed(), b, dc.GetRed()),
                                                          Mix(a, sc.GetGreen(), b, dc.GetGreen()),
                                                          Mix(a, sc.GetBlue(), b, dc.GetBlue())));
                }
            }
            ++cache.builds;
        }
        return 1;
    } catch (...) {
        // BlendPixMapRect takes 0 as the sign to copy plainly instead.
        return 0;
    }
}

uint8_t GetBlendTableEntry(uint8_t sourceIndex, uint8_t destIndex) {
    const XByteTable2D &table = Cache().table;
    // Before the first build the table is too small to index, so the answer is 0.
    if (table.GetWidth() < 256 || table.GetHeight() < 256) {
        return 0;
    }
    return *table.Entry(sourceIndex, destIndex);
}

int32_t GetBlendTableBuildCount() {
    return Cache().builds;
}

void ResetBlendTable() {
    Cache() = BlendCache();
}

void BlendPixMapRect(XPixelMap &source, const XRect &sourceRect, XPixelMap &dest,
                     const XRect &destRect, float opacity) {
    const XRect s = sourceRect.Intersect(source.GetBounds());
    const XRect d = destRect.Intersect(dest.GetBounds());
    if (s.IsEmpty() || d.IsEmpty()) {
        return;
    }
    // An opacity within 0.01 of 1 skips the table: 0.995 copies, 0.98 blends.
    if (std::fabs(opacity - 1.0f) < 0.01f || FindBlendTable(source, dest, opacity) == 0) {
        source.CopyBits(s, dest, d, nullptr, 0);
        return;
    }
    XLocker lockSource(source);
    XLocker lockDest(dest);
    // The rows are asked for only after both maps are locked.
    const ZRaster from = ZRaster::Of(source.GetPixelRows());
    const ZRaster to = ZRaster::Of(dest.GetPixelRows());
    if (!from.IsValid() || !to.IsValid()) {
        return;
    }
    const XByteTable2D &table = Cache().table;
    if (s.Size() == d.Size() && s == source.GetBounds() && d == dest.GetBounds()) {
        for (int32_t y = 0; y < s.Height(); ++y) {
            BlendRow(from.Pixel(0, y), to.Pixel(0, y), s.Width(), table);
        }
        return;
    }
    // Pixel for pixel from the rectangles' corners, wherever both cut rectangles hold them.
    const XPoint shift = destRect.TopLeft() - sourceRect.TopLeft();
    // Moves the cut destination back into source coordinates. A 10 x 10 map laid at (-3, 5) has a
    // shift of (-3, 5); its destination, cut to columns 0 to 7, becomes columns 3 to 10 of the
    // source, so source pixel (3, 0) lands on (0, 5).
    const XRect area = s.Intersect(d - shift);
    if (area.IsEmpty()) {
        return;
    }
    for (int32_t y = area.top; y < area.bottom; ++y) {
        BlendRow(from.Pixel(area.left, y), to.Pixel(area.left + shift.x, y + shift.y), area.Width(),
                 table);
    }
}

// The point may lie outside the destination, even at negative coordinates, since BlendPixMapRect
// cuts away what does not fit.
void BlendPixMapAt(XPixelMap &source, XPixelMap &dest, const XPoint &point, float opacity) {
    BlendPixMapRect(source, source.GetBounds(), dest, XRect(point, source.GetSize()), opacity);
}
