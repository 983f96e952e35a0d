/*
 * Draws bitmaps through a device context, either repeated over an area or once at a point. The
 * resource variants load into local objects and pass on to the variants for loaded bitmaps.
 */
#include "framework/media/BitmapDrawing.h"

#include "framework/media/CDibG.h"
#include "framework/media/CPalId.h"
#include "framework/media/CRegion.h"
#include "platform/DeviceContext.h"
#include "platform/Exceptions.h"

namespace {

// The bitmap resource, with its own colours, or false.
bool LoadBitmap(CDibG &dib, CPalId &colours, int32_t bitmapId) {
    // The loader reports a missing or unsuitable resource by throwing; callers here expect a plain
    // false.
    try {
        dib.LoadBitmap(bitmapId, &colours);
    } catch (const CException &) {
        return false;
    }
    return dib.IsValid();
}

} // namespace

XPoint FirstTilePosition(const XRect &area, const XPoint &origin, const XSize &tileSize) {
    // With area.left 100, origin.x 70 and tiles 32 wide, 70 % 32 is 6 and the first tile starts at
    // 94. The tile size must not be zero, which TileDib checks beforehand.
    return XPoint(area.left - origin.x % tileSize.width, area.top - origin.y % tileSize.height);
}

bool TileDib(platform::DeviceContext *dc, const XRect &area, CDibG &tile, const XPoint &origin) {
    if (dc == nullptr || !tile.IsValid() || tile.GetWidth() <= 0 || tile.GetHeight() <= 0) {
        return false;
    }
    const int32_t w = tile.GetWidth();
    const int32_t h = tile.GetHeight();
    const int32_t saved = dc->SaveDC();
    // Tiles are drawn whole, so the clip cuts off what overhangs the area.
    dc->IntersectClipRect(ToIntRect(area));
    const XPoint first = FirstTilePosition(area, origin, XSize(w, h));
    // The counters are 64-bit so that the step past an edge near INT32_MAX cannot overflow.
    for (int64_t y = first.y; y < area.bottom; y += h) {
        for (int64_t x = first.x; x < area.right; x += w) {
            tile.Draw(dc, static_cast<int32_t>(x), static_cast<int32_t>(y), w, h, 0, 0, w, h,
                      nullptr);
        }
    }
    dc->RestoreDC(saved);
    return true;
}

bool TileBitmap(platform::DeviceContext *dc, const XRect &area, int32_t bitmapId,
                const XPoint &origin) {
    CDibG tile;
    CPalId colours;
    if (dc == nullptr || !LoadBitmap(tile, colours, bitmapId)) {
        return false;
    }
    return TileDib(dc, area, tile, origin);
}

bool DrawBitmap(platform::DeviceContext *dc, const XPoint &point, CDibG &bitmap, uint32_t rasterOp,
                CPalId *palette) {
    if (dc == nullptr || !bitmap.IsValid()) {
        return false;
    }
    if (palette != nullptr && palette->HasHandle()) {
        // The bitmap stores this pointer and keeps it after the call, even when the raster
        // operation is refused below.
        bitmap.SetPalette(palette);
    }
    if (rasterOp != platform::SRCCOPY) {
        return false;
    }
    const int32_t w = bitmap.GetWidth();
    const int32_t h = bitmap.GetHeight();
    return bitmap.Draw(dc, point.x, point.y, w, h, 0, 0, w, h, nullptr) > 0;
}

bool DrawBitmapResource(platform::DeviceContext *dc, const XPoint &point, int32_t bitmapId,
                        uint32_t rasterOp, CPalId *palette) {
    CDibG bitmap;
    CPalId colours;
    if (dc == nullptr || !LoadBitmap(bitmap, colours, bitmapId)) {
        return false;
    }
    return DrawBitmap(dc, point, bitmap, rasterOp, palette);
}
