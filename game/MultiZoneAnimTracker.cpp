/*
 * Turns a press, drag and release into sprite changes, sounds and at most one command. The zone is
 * looked up afresh from the pointer at each step, and the animation's own sprite id records what
 * is shown, so no current zone is stored.
 */
#include "game/MultiZoneAnimTracker.h"

#include "framework/core/XCmdTarget.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/sound/XChannelSound.h"
#include "platform/Host.h"

namespace {

// Runs in the constructor's initialiser list, so it works from its argument alone and gives null
// when the animation or its layer is missing.
XLayerPane *PaneOf(XSpriteAnimation *animation) {
    XAnimationLayer *layer = animation != nullptr ? animation->GetLayer() : nullptr;
    return layer != nullptr ? layer->GetPane() : nullptr;
}

void PlayIfAny(int32_t sound) {
    if (sound != 0) {
        PlayChannelSound(sound);
    }
}

} // namespace

MultiZoneAnimTracker::MultiZoneAnimTracker(XSpriteAnimation *animation, XCmdTarget *target,
                                           int32_t restSpriteId, int32_t restSound)
    : XTracker(PaneOf(animation), false), animation_(animation), restSpriteId_(restSpriteId),
      restSound_(restSound), target_(target) {}

void MultiZoneAnimTracker::AddZone(const XRect &bounds, int32_t spriteId, int32_t command,
                                   int32_t sound) {
    zones_.push_back({bounds, spriteId, command, sound});
}

AnimZone MultiZoneAnimTracker::ZoneAt(const XPoint &point) const {
    for (const AnimZone &zone : zones_) {
        if (zone.bounds.Contains(point)) {
            return zone;
        }
    }
    return {XRect(), restSpriteId_, 0, restSound_};
}

void MultiZoneAnimTracker::Show(const AnimZone &zone) {
    animation_->SetSpriteID(zone.spriteId);
    PlayIfAny(zone.sound);
}

void MultiZoneAnimTracker::TrackBegin(const XEvent &event) {
    Show(ZoneAt(event.GetWhere()));
    if (XBasicPane *pane = GetPane()) {
        pane->Update();
    }
    // Waiting after the update leaves the pressed picture on screen for that time.
    platform::WaitMs(kPressedLookMs);
}

void MultiZoneAnimTracker::TrackMove(const XEvent &event) {
    const AnimZone zone = ZoneAt(event.GetWhere());
    // Compares pictures, not zones: crossing between two zones with the same sprite plays no
    // sound.
    if (animation_->GetSpriteID() != zone.spriteId) {
        Show(zone);
    }
}

void MultiZoneAnimTracker::TrackEnd(const XEvent &event) {
    // The rest look returns before the command is sent.
    if (animation_->GetSpriteID() != restSpriteId_) {
        animation_->SetSpriteID(restSpriteId_);
        PlayIfAny(restSound_);
    }
    if (target_ != nullptr) {
        const AnimZone zone = ZoneAt(event.GetWhere());
        if (zone.command != 0) {
            target_->SendCommand(zone.command);
        }
    }
}
