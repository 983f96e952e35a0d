/*
 * Draws one-index lines and frames into a pixel map, cut to the map and an optional clip. Public
 * calls settle the locking, then DrawLineUnlocked works out the bounds, discards lines that cannot
 * reach them and passes the rest to ZRasterOps.
 */
#include "framework/media/PixMapLines.h"

#include "framework/media/XPixelMap.h"
#include "framework/media/ZRaster.h"

#include <algorithm>
#include <optional>

namespace {

// The map's bounds cut to the clip edge by edge; none when they do not overlap.
std::optional<XRect> LineBounds(XPixelMap &map, const XRect *clip) {
    XRect bounds = map.GetBounds();
    if (clip != nullptr) {
        // Touching edges are not rejected here; they leave bounds of zero width or height.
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
        const bool reachesY =
            (from.y >= 0 || to.y >= 0) && (from.y <= bounds->bottom || to.y <= bounds->bottom);
        const bool reachesX =
            (from.x >= 0 || to.x >= 0) && (from.x <= bounds->right || to.x <= bounds->right);
        if (!reachesX || !reachesY) {
            return;
        }
    }
    ZRasterOps::LineBothEnds(ZRaster::Of(map.GetPixelRows()), *bounds, from, to, index);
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
    // One lock covers the whole frame, which is why the sides call DrawLineUnlocked and not
    // DrawLineInPixMap.
    XLocker locker(map);
    XRect r = rect;
    for (int16_t i = 0; i < thickness; ++i) {
        // The four sides run as a closed loop and share their corners, which is harmless because
        // each pixel is simply set to the same index.
        DrawLineUnlocked(map, {r.left, r.top}, {r.right - 1, r.top}, index, clip);
        DrawLineUnlocked(map, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, index, clip);
        DrawLineUnlocked(map, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, index, clip);
        DrawLineUnlocked(map, {r.left, r.bottom - 1}, {r.left, r.top}, index, clip);
        r.Inset(1, 1);
    }
}

void DrawFrameInSprite(MPixMapSprite &sprite, const XRect &rect, uint8_t index, int16_t thickness,
                       const XRect *clip) {
    // Keep the sprite locked until the frame is drawn: the map pointer is valid no longer than
    // that. A sprite without a map is left alone.
    XLocker locker(sprite.GetSpriteLock());
    if (XPixelMap *map = sprite.GetSpritePixelMap()) {
        DrawFrameInPixMap(*map, rect, index, thickness, clip);
    }
}
