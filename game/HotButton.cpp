/*
 * Gives a button a hot look while the mouse is over it: hotId_ is a cursor or a sprite, depending
 * on rolloverMode_. RollLeave undoes what RollEnter put up.
 */
#include "game/HotButton.h"

#include "framework/display/XCursorSaver.h"

HotButton::HotButton(int32_t command, XCmdTarget *target, XAnimationLayer *layer,
                     const XPoint &position, const FWButtonImages &images, int32_t hotId,
                     int32_t rolloverMode, const FWButtonSounds *sounds)
    : FWButton(command, target, layer, position, images, sounds), MRollover(nullptr),
      rolloverMode_(rolloverMode), hotId_(hotId) {}

int HotButton::RollEnter(const XEvent &) {
    // Only a normal button turns hot, so a dimmed or latched look is not covered.
    if (state_ != kNormal) {
        return 0;
    }
    if (rolloverMode_ == kCursorMode) {
        SetCursorById(XCursorID(static_cast<uint32_t>(hotId_)));
    } else if (hotId_ != 0) {
        SetSpriteID(hotId_);
    }
    return 1;
}

int HotButton::RollLeave() {
    // Every state: the hot look may have been put up in state 3 before the state changed.
    if (rolloverMode_ == kCursorMode) {
        SetCursorById(XCursorID(kArrowCursor));
    } else {
        // Setting the same state again brings back its own look.
        SetState(state_, false);
    }
    return 1;
}
