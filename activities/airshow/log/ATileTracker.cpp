/*
 * Moves the drag picture and reports the release to its tile.
 */
#include "activities/airshow/log/ATileTracker.h"

#include "activities/airshow/log/MLogTile.h"
#include "framework/display/XSpriteAnimation.h"

ATileTracker::ATileTracker(MLogTile *tile, XSpriteAnimation *dragSprite, const XEvent &press)
    : XAnimationTracker(dragSprite, press, false), tile_(tile) {}

void ATileTracker::TrackEnd(const XEvent &event) {
    // Tracking ends first, because Drop hides the picture being tracked.
    XAnimationTracker::TrackEnd(event);
    tile_->Drop(event);
}
