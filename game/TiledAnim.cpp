/*
 * Keeps a size beside the inherited position, so that GetBounds gives the whole area while
 * GetTileBounds gives one sprite. Draw steps through the area by the tile's size and draws the
 * copies that touch the clip.
 */
#include "game/TiledAnim.h"

#include "framework/media/XSpriteRef.h"

void TiledAnim::GetBounds(XRect &bounds) const {
    bounds = XRect(position_.x, position_.y, position_.x + size_.x, position_.y + size_.y);
}

void TiledAnim::SetBounds(const XRect &bounds) {
    // Invalidated before and after the change, as both the old and the new area need redrawing.
    Invalidate(false);
    size_ = XPoint(bounds.Width(), bounds.Height());
    MoveTo(XPoint(bounds.left, bounds.top));
    Invalidate(true);
}

XRect TiledAnim::GetTileBounds() const {
    XRect tile;
    // The qualified call bypasses the override above, which would return the whole area.
    XSpriteAnimation::GetBounds(tile);
    return tile;
}

void TiledAnim::Draw(XDrawer &drawer, const XRect &clip) {
    if (GetSpriteID() == 0) {
        return;
    }
    XRect area;
    GetBounds(area);
    const XRect region = area.Intersect(clip);
    const XRect tile = GetTileBounds();
    const int32_t tileWidth = tile.Width();
    const int32_t tileHeight = tile.Height();
    // A tile width or height of 0 would keep the loops below from ever advancing.
    if (region.IsEmpty() || tileWidth <= 0 || tileHeight <= 0) {
        return;
    }
    // For an area from 0 to 100 and tiles 40 wide, x takes 0, 40 and 80. The last tile reaches
    // 120, past the edge, so region is handed to the draw call too.
    for (int32_t x = area.left; x <= area.right; x += tileWidth) {
        for (int32_t y = area.top; y <= area.bottom; y += tileHeight) {
            const XRect at(x, y, x + tileWidth, y + tileHeight);
            if (!at.Intersect(region).IsEmpty()) {
                GetSprite().GetRef()->DrawScaled(x, y, drawer, &region,
                                                 static_cast<uint32_t>(GetCopyMode()), XFixed(1),
                                                 XFixed(1));
            }
        }
    }
}
