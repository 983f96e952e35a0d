/*
 * Pairs a walkable pixel map with a marker sprite on the same layer and keeps both in step with
 * the results panel. The grid's picture is redrawn to wipe old finds and its order is raised while
 * a search plots, whereas the marker is placed from a record number alone.
 */
#include "activities/cluecentral/map/CCResultsMap.h"

#include "activities/cluecentral/map/CCDistributionGrid.h"
#include "activities/cluecentral/mystery/CCDatabase.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "platform/Exceptions.h"

namespace {

constexpr int32_t kOrder = -4;
constexpr int32_t kSearchOrder = 100;
constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 64;

} // namespace

CCResultsMap::CCResultsMap(XAnimationLayer *layer, MResultsBrowser *browser)
    : grid_(std::make_unique<CCDistributionGrid>(new XPixelMap(XSize(kWidth, kHeight)), true, layer,
                                                 browser)) {
    ClearMap();
    grid_->SetOrder(kOrder);
    grid_->MoveTo(kOrigin);
    grid_->SetVisible(false);
    marker_ = std::make_unique<XSpriteAnimation>(layer);
    marker_->SetVisible(false);
}

// The grid goes first, which ends a running walk; by default the members would go in the opposite
// order.
CCResultsMap::~CCResultsMap() {
    grid_.reset();
    marker_.reset();
}

void CCResultsMap::SetVisible(bool visible) {
    grid_->SetVisible(visible);
    marker_->SetVisible(visible);
}

void CCResultsMap::ClearMap() {
    if (XPixelMap *map = grid_->GetPixelMap()) {
        // A missing picture leaves the map as it is.
        try {
            XSprite sprite(kPicture);
            sprite.Preload();
            sprite.Draw(0, 0, *map, 0, 1, XFixed(1));
        } catch (const CException &) {
        }
    }
    grid_->Invalidate(false);
}

void CCResultsMap::RaiseForSearch() {
    grid_->SetOrder(kSearchOrder);
}

void CCResultsMap::Lower() {
    grid_->SetOrder(kOrder);
}

void CCResultsMap::PlaceMarker(int32_t recordId) {
    // Records count from 1. With 100 columns, record 250 gives n = 249, column 49 and row 2, so
    // the marker stands at (425, 254).
    const int32_t n = recordId - 1;
    marker_->SetSpriteIDAndMoveTo(kMarker, kOrigin + XPoint(2 * (n % CCDatabase::kMapColumns),
                                                            2 * (n / CCDatabase::kMapColumns)));
}

void CCResultsMap::HideMarker() {
    // Visibility stays as it is, so the next PlaceMarker shows the marker again by itself.
    marker_->SetSpriteID(0);
}
