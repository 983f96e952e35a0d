/*
 * Follows a press on a player and turns it into a click or a drop. TrackMove decides once whether
 * the press has become a drag and keeps the indicator's sprite in step with the pointer. TrackEnd
 * reads both results, reports them to the player and then restores the indicator, pane and cursor.
 */
#include "activities/rebus/media/MediaTracker.h"

#include "activities/rebus/media/MediaPlayer.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/sound/XChannelSound.h"

#include <cstdlib>

MediaTracker::MediaTracker(MediaPlayer *player, const XEvent &press, XSpriteAnimation *indicator)
    : XAnimationTracker(player, press, false), player_(player), indicator_(indicator),
      target_(kScreen) {
    SetLimitRect(kScreen);
}

// The indicator stays null here, which makes TrackEnd compare the player's bounds with the target
// instead.
MediaTracker::MediaTracker(MediaPlayer *player, const XEvent &press, const XRect &target)
    : XAnimationTracker(player, press, false), player_(player), target_(target) {
    SetLimitRect(kScreen);
}

MediaTracker::~MediaTracker() = default;

void MediaTracker::TrackMove(const XEvent &event) {
    XAnimationTracker::TrackMove(event);
    const XPoint where = event.GetWhere();
    // Once set, the flag skips this test, so returning to the start remains a drag. From a press
    // at 100, 100, a move to 102, 98 is still a click and one to 103, 100 is not.
    if (moved_ == 0) {
        const XPoint start = GetPressEvent().GetWhere();
        if (std::abs(where.x - start.x) <= kDeadZone && std::abs(where.y - start.y) <= kDeadZone) {
            return;
        }
        PlayChannelSound(MediaPlayer::kDragSound);
        moved_ = 1;
    }
    if (indicator_ != nullptr) {
        const int32_t sprite =
            indicator_->GetBoundsRect().Contains(where) ? kIndicatorOver : kIndicatorOff;
        if (indicator_->GetSpriteID() != sprite) {
            indicator_->SetSpriteID(sprite);
        }
    }
}

void MediaTracker::TrackEnd(const XEvent &event) {
    XAnimationTracker::TrackEnd(event);
    const bool outside = indicator_ != nullptr ? indicator_->GetSpriteID() == kIndicatorOver
                                               : !player_->GetBoundsRect().Intersects(target_);
    // Taken first: a dropped sticker may be gone once it has heard the end.
    XLayerPane *pane = player_->GetLayer() != nullptr ? player_->GetLayer()->GetPane() : nullptr;
    // The player must not be used after this call.
    player_->DragFinished(moved_ != 0, outside);
    if (indicator_ != nullptr) {
        indicator_->SetSpriteID(kIndicatorOff);
    }
    if (pane != nullptr) {
        pane->Update();
    }
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->UpdateCursor(0);
    }
}
