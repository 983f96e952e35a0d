/*
 * Drags a separate sprite in the tile's stead, and hands the release event to the tile once the
 * base tracker has finished with it.
 */
#include "activities/airshow/ATileTracker.h"

#include "activities/airshow/MLogTile.h"
#include "framework/display/XSpriteAnimation.h"

ATileTracker::ATileTracker(MLogTile *tile, XSpriteAnimation *dragSprite, const XEvent &press)
    : XAnimationTracker(dragSprite, press, false), tile_(tile) {}

void ATileTracker::TrackEnd(const XEvent &event) {
    XAnimationTracker::TrackEnd(event);
    tile_->Drop(event);
}
