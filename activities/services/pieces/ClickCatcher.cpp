/*
 * Covers a fixed area from its position and answers a press by having the popup post its choice;
 * true reports the press as handled.
 */
#include "activities/services/pieces/ClickCatcher.h"

#include "activities/services/pieces/MPopup.h"

ClickCatcher::ClickCatcher(XAnimationLayer *layer, MPopup *popup)
    : XAnimation(layer), popup_(popup) {}

void ClickCatcher::GetBounds(XRect &bounds) const {
    bounds = XRect(position_, kScreenSize);
}

bool ClickCatcher::HandleMouseDown(const XEvent &) {
    popup_->PostChoice();
    return true;
}
