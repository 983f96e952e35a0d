/*
 * Draws lines, frames and a checkerboard straight into a map's pixels, and blends one map over
 * another by table lookup. Drawing views the rows of a locked map as a ZRaster; a frame locks once
 * and draws its sides through DrawLineUnlocked. BlendPixMapRect has FindBlendTable bring the one
 * shared cache up to date before BlendRow reads it, and falls back to a plain copy when that
 * fails. The embedded object lookup at the end walks a linked list and shares no state with the
 * drawing.
 */
#include "framework/media/DrawingHelpers.h"

#include "framework/media/XByteTable2D.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/ZRaster.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// No pixels are copied: writes through the raster land in the map's own rows, so take it under the
// map's lock and drop it before unlocking.
ZRaster RasterOf(XPixelMap &map) {
    const XPixelRows rows = map.GetPixelRows();
    return ZRaster{rows.bits, rows.rowStep, rows.width, rows.height};
}

// The map's bounds cut to the clip edge by edge; none when they do not overlap.
std::optional<XRect> LineBounds(XPixelMap &map, const XRect *clip) {
    XRect bounds = map.GetBounds();
    if (clip != nullptr) {
        // The comparisons are strict, so rectangles that merely touch pass: a map with right 100
        // and a clip with left 100 give bounds whose left and right are both 100, not nullopt.
        if (bounds.right < clip->left || clip->right < bounds.left || bounds.bottom < clip->top ||
            clip->bottom < bounds.top) {
            return std::nullopt;
        }
        bounds.left = std::max(bounds.left, clip->left);
        bounds.top = std::max(bounds.top, clip->top);
        bounds.right = std::min(bounds.right, clip->right);
        bounds.bottom = std::min(bounds.bottom, clip->bottom);
    }
    return bounds;
}

void DrawLineUnlocked(XPixelMap &map, const XPoint &from, const XPoint &to, uint8_t index,
                      const XRect *clip) {
    const std::optional<XRect> bounds = LineBounds(map, clip);
    if (!bounds) {
        return;
    }
    // A line with an end point outside is walked only when it can reach the bounds.
    if (!bounds->Contains(from)) {
        // A coarse test against 0 and the far edges, so it drops a line from (5, -3) to (9, -1)
        // but lets one at y 10 through when the clip starts at y 50. LineBothEnds gets the bounds
        // for the exact clipping.
        const bool reachesY =
            (from.y >= 0 || to.y >= 0) && (from.y <= bounds->bottom || to.y <= bounds->bottom);
        const bool reachesX =
            (from.x >= 0 || to.x >= 0) && (from.x <= bounds->right || to.x <= bounds->right);
        if (!reachesX || !reachesY) {
            return;
        }
    }
    ZRasterOps::LineBothEnds(RasterOf(map), *bounds, from, to, index);
}

// ---- The blend table --------------------------------------------------------------------------

struct BlendCache {
    // The 1 x 1 size marks a table that was never built; FindBlendTable and GetBlendTableEntry
    // both test for it.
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

// With a 0.25 and b 0.75, source 200 and dest 101 give 50 + 75.75 = 125.75, stored as 125.
uint8_t Mix(float a, uint8_t source, float b, uint8_t dest) {
    const float mixed = a * static_cast<float>(source) + b * static_cast<float>(dest);
    // Truncated toward zero; an opacity outside 0..1 cannot push a channel out of its byte.
    return static_cast<uint8_t>(std::clamp(static_cast<int32_t>(mixed), 0, 255));
}

// The old dest value picks the table row before it is overwritten, so a second pass over the same
// pixels blends them again. Index 0 is looked up like any other and not skipped.
void BlendRow(const uint8_t *source, uint8_t *dest, int32_t count, const XByteTable2D &table) {
    for (int32_t x = 0; x < count; ++x) {
        dest[x] = *table.Entry(source[x], dest[x]);
    }
}

} // namespace

void DrawLineInPixMap(XPixelMap &map, const XPoint &from, const XPoint &to, uint8_t index,
                      bool lock, const XRect *clip) {
    if (lock) {
        XLocker locker(map);
        DrawLineUnlocked(map, from, to, index, clip);
    } else {
        DrawLineUnlocked(map, from, to, index, clip);
    }
}

void DrawFrameInPixMap(XPixelMap &map, const XRect &rect, uint8_t index, int16_t thickness,
                       const XRect *clip) {
    XLocker locker(map);
    XRect r = rect;
    // Right and bottom are exclusive, hence the - 1: a rectangle 0, 0, 10, 8 gets its first ring
    // through (9, 0), (9, 7) and (0, 7), and the next ring lies one pixel further in. A thickness
    // of 0 or less draws nothing.
    for (int16_t i = 0; i < thickness; ++i) {
        DrawLineUnlocked(map, {r.left, r.top}, {r.right - 1, r.top}, index, clip);
        DrawLineUnlocked(map, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, index, clip);
        DrawLineUnlocked(map, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, index, clip);
        DrawLineUnlocked(map, {r.left, r.bottom - 1}, {r.left, r.top}, index, clip);
        r.Inset(1, 1);
    }
}

void DrawFrameInSprite(MPixMapSprite &sprite, const XRect &rect, uint8_t index, int16_t thickness,
                       const XRect *clip) {
    // The sprite's lock comes before the request for its map, since the pointer holds only while
    // the sprite is locked. The map's own lock is then taken inside it, by DrawFrameInPixMap.
    XLocker locker(sprite.GetSpriteLock());
    if (XPixelMap *map = sprite.GetSpritePixelMap()) {
        DrawFrameInPixMap(*map, rect, index, thickness, clip);
    }
}

void MaskCheckerboard(XPixelMap &map) {
    XLocker locker(map);
    const ZRaster raster = RasterOf(map);
    if (!raster.IsValid()) {
        return;
    }
    for (int32_t y = 0; y < raster.height; ++y) {
        uint8_t *row = raster.Pixel(0, y);
        // Even rows start at x 1 and odd rows at x 0, so the step of 2 visits just the pixels with
        // x + y odd.
        for (int32_t x = 1 - (y & 1); x < raster.width; x += 2) {
            row[x] = 0;
        }
    }
}

int32_t FindBlendTable(XPixelMap & /*source*/, XPixelMap & /*dest*/, float opacity) {
    try {
        BlendCache &cache = Cache();
        // Every pixel map is on the display palette, so both maps' colours are the display's.
        const XColorTable &sourceColors = GetDisplayColorTable();
        const XColorTable &destColors = GetDisplayColorTable();
        // Opacity is compared exactly, so calls that alternate between two opacities rebuild the
        // table each time. The height test forces the first build even if colours and opacity
        // happen to equal the cache's initial values.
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
            // A build makes 65,536 nearest-colour searches. Rows are destination indices and
            // columns source indices, the order in which BlendRow and GetBlendTableEntry pass them
            // to Entry.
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
        // An exception ends here as 0, which BlendPixMapRect answers with a plain copy.
        return 0;
    }
}

uint8_t GetBlendTableEntry(uint8_t sourceIndex, uint8_t destIndex) {
    const XByteTable2D &table = Cache().table;
    if (table.GetWidth() < 256 || table.GetHeight() < 256) {
        return 0;
    }
    return *table.Entry(sourceIndex, destIndex);
}

int32_t GetBlendTableBuildCount() {
    return Cache().builds;
}

void BlendPixMapRect(XPixelMap &source, const XRect &sourceRect, XPixelMap &dest,
                     const XRect &destRect, float opacity) {
    const XRect s = sourceRect.Intersect(source.GetBounds());
    const XRect d = destRect.Intersect(dest.GetBounds());
    if (s.IsEmpty() || d.IsEmpty()) {
        return;
    }
    // An opacity such as 0.995 counts as opaque; the test comes first, so such a copy neither
    // builds nor replaces the cached table.
    if (std::fabs(opacity - 1.0f) < 0.01f || FindBlendTable(source, dest, opacity) == 0) {
        source.CopyBits(s, dest, d, nullptr, 0);
        return;
    }
    XLocker lockSource(source);
    XLocker lockDest(dest);
    const ZRaster from = RasterOf(source);
    const ZRaster to = RasterOf(dest);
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
    const XRect area = s.Intersect(d - shift);
    if (area.IsEmpty()) {
        return;
    }
    for (int32_t y = area.top; y < area.bottom; ++y) {
        BlendRow(from.Pixel(area.left, y), to.Pixel(area.left + shift.x, y + shift.y), area.Width(),
                 table);
    }
}

void BlendPixMapAt(XPixelMap &source, XPixelMap &dest, const XPoint &point, float opacity) {
    BlendPixMapRect(source, source.GetBounds(), dest, XRect(point, source.GetSize()), opacity);
}

int32_t FindEmbeddedObject(const MEmbeddedObjectBox &box, MEmbeddedObjectRef &ref, int32_t index,
                           const MEmbeddedText *text) {
    for (const XEmbeddedNode *node = box.GetEmbeddedObjects();
         node != nullptr && node->object != nullptr; node = node->next) {
        bool match = false;
        if (index == -1) {
            // With index -1 a null text looks for the first node that has no text. The node's own
            // text is checked for null before Compare is called on it.
            match = text == nullptr ? node->text == nullptr
                                    : node->text != nullptr && node->text->Compare(*text, 1) == 1;
        } else {
            match = node->index == index;
        }
        if (match) {
            ref.SetNode(node);
            return 1;
        }
    }
    return 0;
}

// Index -1 still means a search by text here, and with the null text it finds the first object
// without one.
int32_t FindEmbeddedObjectByIndex(const MEmbeddedObjectBox &box, MEmbeddedObjectRef &ref,
                                  int32_t index) {
    return FindEmbeddedObject(box, ref, index, nullptr);
}
