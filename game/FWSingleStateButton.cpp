/*
 * Takes every press, but acts only in the normal state.
 */
#include "game/FWSingleStateButton.h"

bool FWSingleStateButton::HandleMouseDown(const XEvent &) {
    if (state_ == kNormal) {
        PlayPressSound();
        PostCommand();
    }
    return true;
}
