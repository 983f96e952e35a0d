/*
 * Recolours rectangles of an indexed background picture and works out which areas must be redrawn.
 * AddRemap and ClearRemaps change the entry list and queue the rectangles touched; Compose turns
 * the queue, or the whole picture, into damage and empties it. The recolouring itself happens in
 * Remap, reached through PictureUnpacked, and works on the unpacked pixels.
 */
#include "framework/display/CRemapBackgroundLayer.h"

#include "framework/media/XDamage.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XPixelMap.h"

namespace {

constexpr XRect kEverywhere(0, 0, 0x4000, 0x4000);

} // namespace

CRemapBackgroundLayer::CRemapBackgroundLayer(XLayer *above, XImageResource *picture)
    : XBackgroundLayer(above, picture) {}

CRemapBackgroundLayer::~CRemapBackgroundLayer() = default;

void CRemapBackgroundLayer::AddRemap(const XRect &rect, int32_t fromIndex, int32_t toIndex) {
    remaps_.push_back(RemapEntry{fromIndex, toIndex, rect});
    pendingRects_.push_back(rect);
    SetNeedsRedraw(true);
}

void CRemapBackgroundLayer::ClearRemaps() {
    // Queued before the list is emptied, since the entries hold the only record of which areas
    // lose their tint.
    for (const RemapEntry &entry : remaps_) {
        pendingRects_.push_back(entry.rect);
    }
    remaps_.clear();
    SetNeedsRedraw(true);
}

void CRemapBackgroundLayer::SetPicture(XImageResource *picture) {
    XBackgroundLayer::SetPicture(picture);
    fullRedraw_ = 1;
}

void CRemapBackgroundLayer::Compose(XDamage &damage) {
    if (HasDamage() == 0) {
        return;
    }
    // A redraw flagged with no rectangle queued gives no narrower area, so the whole picture is
    // reported.
    if (pendingRects_.empty() || fullRedraw_ != 0) {
        XImageResource *picture = PeekPicture();
        damage.AddRect(picture != nullptr ? picture->GetBounds() : kEverywhere);
        fullRedraw_ = 0;
    } else {
        for (const XRect &rect : pendingRects_) {
            damage.AddRect(rect);
        }
    }
    pendingRects_.clear();
    SetNeedsRedraw(false);
}

void CRemapBackgroundLayer::PictureUnpacked(XPixelMap &map, const XPoint &origin) {
    Remap(map, origin);
}

void CRemapBackgroundLayer::Remap(XPixelMap &map, const XPoint &origin) const {
    if (remaps_.empty()) {
        return;
    }
    XLocker lock(map);
    const XRect bounds = map.GetBounds();
    for (const RemapEntry &entry : remaps_) {
        // A rectangle reaching past the map recolours only the part inside it.
        const XRect area = (entry.rect + origin).Intersect(bounds);
        if (area.IsEmpty()) {
            continue;
        }
        const auto from = static_cast<uint8_t>(entry.fromIndex);
        const auto to = static_cast<uint8_t>(entry.toIndex);
        // The cast keeps the low byte, so without this test a source index of 256 would match
        // pixels of index 0.
        if (entry.fromIndex < 0 || entry.fromIndex > 255) {
            continue; // no pixel holds it
        }
        for (int32_t y = area.top; y < area.bottom; ++y) {
            uint8_t *row = map.GetPixelAddress(area.left, y);
            if (row == nullptr) {
                return;
            }
            // The row pointer already starts at area.left, so x counts from there.
            for (int32_t x = 0; x < area.Width(); ++x) {
                if (row[x] == from) {
                    row[x] = to;
                }
            }
        }
    }
}
