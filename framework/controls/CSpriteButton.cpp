/*
 * Starts out showing the normal sprite and hands each mouse press to a new tracker, which gets
 * both sprite ids and takes target and command from the button.
 */
#include "framework/controls/CSpriteButton.h"

#include "framework/controls/CSpriteButtonTracker.h"

CSpriteButton::CSpriteButton(int32_t command, XCmdTarget *target, XAnimationLayer *layer,
                             const XPoint &position, int32_t normalId, int32_t pressedId)
    : XSpriteAnimation(layer), command_(command), target_(target), normalId_(normalId),
      pressedId_(pressedId) {
    SetSpriteIDAndMoveTo(normalId, position);
}

bool CSpriteButton::HandleMouseDown(const XEvent &event) {
    new CSpriteButtonTracker(event, this, normalId_, pressedId_);
    return true;
}
