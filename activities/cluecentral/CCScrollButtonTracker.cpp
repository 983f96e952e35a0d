/*
 * Shows a scroll button's picture during a press and ends the press on release. The safe pointer
 * is tested before each use, because the button may be deleted while the mouse is held.
 */
#include "activities/cluecentral/CCScrollButtonTracker.h"

#include "framework/display/XBasicPane.h"

CCScrollButtonTracker::CCScrollButtonTracker(CCScrollButton *button, int32_t upId, int32_t downId,
                                             int32_t dimmedId)
    : FWButtonTracker(button, upId, downId), button_(button), dimmedId_(dimmedId) {}

void CCScrollButtonTracker::TrackMove(const XEvent &event) {
    if (button_) {
        FWButtonTracker::TrackMove(event);
    }
}

void CCScrollButtonTracker::TrackEnd(const XEvent &) {
    if (!button_) {
        return;
    }
    SetHilite(false);
    button_->Activate();
    if (XBasicPane *pane = GetPane()) {
        pane->Update();
    }
}

void CCScrollButtonTracker::SetHilite(bool on) {
    if (!button_) {
        return;
    }
    // The state is read on each call, so a button dimmed during the press shows its dimmed picture
    // once the mouse leaves it.
    const int32_t picture = on                                         ? pressedId_
                            : button_->GetState() == FWButton::kDimmed ? dimmedId_
                                                                       : normalId_;
    button_->SetSpriteID(picture);
}
