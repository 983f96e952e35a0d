/*
 * Forwards the tracking steps to the bound pane. After DetachPane the begin, move and end steps do
 * nothing, and ConvertEvent returns the event unchanged.
 */
#include "framework/display/XTracker.h"

#include "framework/display/XBasicPane.h"

XTracker::XTracker(XBasicPane *pane, bool continuous) : XBaseTracker(continuous), pane_(pane) {}

void XTracker::TrackBegin(const XEvent &event) {
    if (pane_ != nullptr) {
        pane_->TrackBegin(*this, event);
    }
}

XEvent XTracker::ConvertEvent(const XEvent &event) {
    return pane_ != nullptr ? pane_->LocalizeEvent(*this, event) : event;
}

void XTracker::TrackMove(const XEvent &event) {
    if (pane_ != nullptr) {
        pane_->TrackMove(*this, event);
    }
}

void XTracker::TrackEnd(const XEvent &event) {
    if (pane_ != nullptr) {
        pane_->TrackEnd(*this, event);
    }
}

// A current tracker of another kind fails the cast and gives null, so XWindow then routes by
// search.
XTracker *XTracker::GetCurrent() {
    return dynamic_cast<XTracker *>(GetCurrentTracker());
}
