/*
 * Drives a button's picture and its release during a press. The safe pointer is tested before the
 * raw button pointer is used.
 */
#include "activities/cluecentral/search/CCScrollButtonTracker.h"

#include "framework/display/XBasicPane.h"
#include "game/FWButton.h"

CCScrollButtonTracker::CCScrollButtonTracker(FWButton *button, MSafePtrTarget *buttonLife,
                                             int32_t upId, int32_t downId, int32_t dimmedId)
    : FWButtonTracker(button, upId, downId), button_(button), buttonLife_(buttonLife),
      dimmedId_(dimmedId) {}

void CCScrollButtonTracker::TrackMove(const XEvent &event) {
    if (buttonLife_) {
        FWButtonTracker::TrackMove(event);
    }
}

void CCScrollButtonTracker::TrackEnd(const XEvent &) {
    if (!buttonLife_) {
        return;
    }
    // Activate leaves the state of a dimmed button alone, so the released picture is put back here
    // first.
    SetHilite(false);
    button_->Activate();
    if (XBasicPane *pane = GetPane()) {
        pane->Update();
    }
}

void CCScrollButtonTracker::SetHilite(bool on) {
    if (!buttonLife_) {
        return;
    }
    // While the mouse is on the button, the pressed picture wins even over the dimmed state.
    const int32_t picture = on                                         ? pressedId_
                            : button_->GetState() == FWButton::kDimmed ? dimmedId_
                                                                       : normalId_;
    button_->SetSpriteID(picture);
}
