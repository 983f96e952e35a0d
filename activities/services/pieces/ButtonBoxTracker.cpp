/*
 * Tells a button when it is held and when it is clicked. TrackBegin shows it pressed without a
 * test; later events are tested against the button's bounds.
 */
#include "activities/services/pieces/ButtonBoxTracker.h"

#include "activities/services/pieces/MTrackedButton.h"

ButtonBoxTracker::ButtonBoxTracker(MTrackedButton *button, XBasicPane *pane,
                                   const XEvent & /*press*/)
    : XTracker(pane), button_(button) {}

bool ButtonBoxTracker::Inside(const XEvent &event) const {
    return button_->GetButtonBounds().Contains(event.GetWhere());
}

void ButtonBoxTracker::TrackBegin(const XEvent &event) {
    XTracker::TrackBegin(event);
    button_->SetPressed(true);
}

void ButtonBoxTracker::TrackMove(const XEvent &event) {
    XTracker::TrackMove(event);
    button_->SetPressed(Inside(event));
}

void ButtonBoxTracker::TrackEnd(const XEvent &event) {
    XTracker::TrackEnd(event);
    // The normal background returns before the click is sent, and also when the release is
    // outside.
    button_->SetPressed(false);
    if (Inside(event)) {
        button_->Click();
    }
}
