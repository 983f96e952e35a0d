/*
 * Splits one picture into two halves that share their geometry between hovering and pressing.
 * Rollover calls pick a hand cursor through the zone test, while a press passes both halves, with
 * their sprites and commands, to a tracker that handles the rest of the gesture. The halves are
 * worked out from the current bounds on each call, so they follow the picture when it moves.
 */
#include "game/NavStick.h"

#include "framework/display/XCursorSaver.h"
#include "game/MultiZoneAnimTracker.h"

namespace {

// The rollover owner only has to be non-null: it asks for move calls.
void *const kMovesWanted = reinterpret_cast<void *>(1);

} // namespace

NavStick::NavStick(XAnimationLayer *layer, int32_t restSpriteId, int32_t leftSpriteId,
                   int32_t rightSpriteId, int32_t leftCommand, int32_t rightCommand,
                   XCmdTarget *target, int32_t pushSound, int32_t restSound)
    : XSpriteAnimation(layer), MRollover(kMovesWanted), restSpriteId_(restSpriteId),
      leftSpriteId_(leftSpriteId), rightSpriteId_(rightSpriteId), pushSound_(pushSound),
      restSound_(restSound), target_(target), leftCommand_(leftCommand),
      rightCommand_(rightCommand) {
    SetSpriteID(restSpriteId_);
}

NavStick::~NavStick() = default;

XRect NavStick::LeftHalf() const {
    const XRect b = GetBoundsRect();
    // Integer division gives an odd column to the right half: left 100 and width 41 put the middle
    // at 120, so the halves are 20 and 21 wide.
    const int32_t middle = b.left + b.Width() / 2;
    return {b.left, b.top, middle, b.bottom};
}

XRect NavStick::RightHalf() const {
    const XRect b = GetBoundsRect();
    const int32_t middle = b.left + b.Width() / 2;
    return {middle, b.top, b.right, b.bottom};
}

int16_t NavStick::ZoneAt(const XPoint &point) const {
    if (LeftHalf().Contains(point)) {
        return 1;
    }
    if (RightHalf().Contains(point)) {
        return 2;
    }
    return 0;
}

bool NavStick::HitTest(const XPoint &point) {
    // Names the base class explicitly to bypass the sprite's own hit test, keeping the transparent
    // corners pressable.
    return XAnimation::HitTest(point);
}

bool NavStick::HandleMouseDown(const XEvent &) {
    SetCursorById(XCursorID(kGripCursor));
    auto *tracker = new MultiZoneAnimTracker(this, target_, restSpriteId_, restSound_);
    tracker->AddZone(LeftHalf(), leftSpriteId_, leftCommand_, pushSound_);
    tracker->AddZone(RightHalf(), rightSpriteId_, rightCommand_, pushSound_);
    return true;
}

int NavStick::RollEnter(const XEvent &event) {
    // Zone 0 falls through to the right hand as well.
    SetCursorById(XCursorID(ZoneAt(event.GetWhere()) == 1 ? kLeftHandCursor : kRightHandCursor));
    return 1;
}

int NavStick::RollMove(const XEvent &event) {
    return RollEnter(event);
}

int NavStick::RollLeave() {
    SetCursorById(XCursorID(kArrowCursor));
    return 1;
}
