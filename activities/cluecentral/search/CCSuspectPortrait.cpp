/*
 * Turns a suspect record into a small picture by drawing up to five feature sprites, one over
 * another, on a cleared pixel map. A portrait is composed on demand or ahead of time into one of
 * two neighbour slots, and showing takes a filled slot before composing anything. The finished map
 * is then handed to a single animation, which stays hidden until made visible.
 */
#include "activities/cluecentral/search/CCSuspectPortrait.h"

#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "framework/media/ZRaster.h"
#include "platform/Exceptions.h"

namespace {

constexpr XPoint kPlace(541, 240);
// The record that shows the index-3 mystery's own picture in the first portrait layer.
constexpr int32_t kSpecialRecord = 386;
constexpr int32_t kSpecialMystery = 3;
constexpr int32_t kSpecialType = 34;

// The entry of value v (1-based) in a run of sprite ids from `first`, or 0 outside 1..count.
int32_t Feature(int32_t v, int32_t count, int32_t first) {
    // With count 5 and first 705000, value 1 gives 705000, 5 gives 705004, and 0 or 6 gives 0,
    // which the caller skips.
    return v >= 1 && v <= count ? first + v - 1 : 0;
}

// Draws the sprite into the map; a missing picture draws nothing.
void DrawFeature(XPixelMap &map, int32_t id) {
    // Catching per sprite lets the remaining features still be drawn after one fails.
    try {
        XSprite sprite(id);
        sprite.Preload();
        sprite.Draw(3, 0, map, 0, 1, XFixed(1));
    } catch (const CException &) {
    }
}

} // namespace

CCSuspectPortrait::CCSuspectPortrait(XAnimationLayer *layer, const MCluePane *pane)
    : animation_(std::make_unique<XPixMapAnimation>(XPoint(5, 5), layer)), pane_(pane) {
    animation_->MoveTo(kPlace);
    animation_->SetVisible(false);
}

CCSuspectPortrait::~CCSuspectPortrait() = default;

void CCSuspectPortrait::Show(const uint8_t *record) {
    // A filled slot wins, previous before next, and the record is then not read, so the slot must
    // already hold this record's portrait. The move empties only the slot used.
    std::unique_ptr<XPixelMap> picture = previous_ ? std::move(previous_)
                                         : next_   ? std::move(next_)
                                                   : MakeSuspectPortrait(record);
    // release() gives up ownership, so this class must not touch the map afterwards.
    animation_->SetPixMap(picture.release(), true);
    animation_->Invalidate(false);
}

void CCSuspectPortrait::SetVisible(bool visible) {
    animation_->SetVisible(visible);
}

void CCSuspectPortrait::BuildPrevious(const uint8_t *record) {
    previous_ = MakeSuspectPortrait(record);
}

void CCSuspectPortrait::BuildNext(const uint8_t *record) {
    next_ = MakeSuspectPortrait(record);
}

void CCSuspectPortrait::DropPrevious() {
    previous_.reset();
}

void CCSuspectPortrait::DropNext() {
    next_.reset();
}

std::array<int32_t, 5> CCSuspectPortrait::Sprites(const uint8_t *record, int32_t mystery) {
    int32_t type = record[5];
    // The first two bytes are a big-endian number: 1 and 130 give 386.
    if ((record[0] << 8 | record[1]) == kSpecialRecord && mystery == kSpecialMystery) {
        type = kSpecialType;
    }
    // Array order is drawing order, so later features cover the type's sprite. Types 1 to 11 and
    // 12 to 41 use separate runs: 11 gives 705023, 12 gives 705034, and the special 34 gives
    // 705056.
    return {type <= 11 ? Feature(type, 11, 705013) : Feature(type - 11, 30, 705034),
            Feature(record[2], 5, 705000), Feature(record[6], 5, 705029),
            Feature(record[4], 5, 705024), Feature(record[3], 8, 705005)};
}

std::unique_ptr<XPixelMap> CCSuspectPortrait::MakeSuspectPortrait(const uint8_t *record) const {
    auto map = std::make_unique<XPixelMap>(XSize(kSize.x, kSize.y));
    {
        // A new map's memory holds whatever was there: all 0 (transparent) under the features.
        XLocker lock(*map);
        const ZRaster raster = ZRaster::Of(map->GetPixelRows());
        ZRasterOps::Fill(raster, raster.Bounds(), 0, ZRasterOps::kCopyMode);
    }
    if (record != nullptr) {
        // Without a pane or mystery the number passed is -1, so record 386 keeps its own type.
        const CCMystery *mystery = (pane_ != nullptr ? pane_->GetCurrentMystery() : nullptr);
        for (int32_t id : Sprites(record, mystery != nullptr ? mystery->GetNumber() : -1)) {
            if (id != 0) {
                DrawFeature(*map, id);
            }
        }
    }
    return map;
}
