#include "framework/controls/CSpriteButtonTracker.h"

#include "framework/controls/CSpriteButton.h"
#include "framework/core/XPostedCmd.h"

CSpriteButtonTracker::CSpriteButtonTracker(const XEvent &, CSpriteButton *button, int32_t normalId,
                                           int32_t pressedId)
    : XAnimationButtonTracker(button, normalId, pressedId), button_(button) {}

void CSpriteButtonTracker::TrackEnd(const XEvent &event) {
    // Whether the mouse was over the button at the press or the last move.
    const bool inside = GetInside();
    XAnimationButtonTracker::TrackEnd(event);
    if (inside) {
        PostCommand(button_->GetTarget(), button_->GetCommand());
    }
}
