#include "game/FWButtonTracker.h"

#include "game/FWButton.h"

FWButtonTracker::FWButtonTracker(FWButton *button, int32_t upId, int32_t downId)
    : XAnimationButtonTracker(button, upId, downId), button_(button) {}

void FWButtonTracker::TrackEnd(const XEvent &event) {
    // The release's own point decides: it need not have come with a move.
    if (!IsInside(event.GetWhere())) {
        XAnimationButtonTracker::TrackEnd(event);
        return;
    }
    // Activate sets the picture of the state the button goes to.
    button_->Activate();
}
