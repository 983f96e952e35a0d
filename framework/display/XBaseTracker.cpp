/*
 * Drives a press, its moves and its release through overridable hooks, converting events on the
 * way, and keeps the newest tracker in one pointer shared by the whole program.
 */
#include "framework/display/XBaseTracker.h"

namespace {

XBaseTracker *gCurrentTracker = nullptr;

} // namespace

XBaseTracker::XBaseTracker(bool continuous) : continuous_(continuous) {
    gCurrentTracker = this;
}

XBaseTracker::~XBaseTracker() {
    gCurrentTracker = nullptr;
}

XBaseTracker *XBaseTracker::GetCurrentTracker() {
    return gCurrentTracker;
}

void XBaseTracker::Begin(const XEvent &event) {
    tracking_ = true;
    press_ = event;
    // The hook below gets the unconverted press, while the converted copy becomes previous_ at the
    // first Continue.
    current_ = ConvertEvent(event);
    TrackBegin(press_);
}

void XBaseTracker::Continue(const XEvent &event) {
    previous_ = current_;
    current_ = ConvertEvent(event);
    if (continuous_ || HasMoved()) {
        TrackMove(current_);
    }
}

void XBaseTracker::End(const XEvent &event) {
    previous_ = current_;
    current_ = ConvertEvent(event);
    TrackEnd(current_);
    // Cleared last, so IsTracking still answers true inside TrackEnd.
    tracking_ = false;
}

void XBaseTracker::TrackBegin(const XEvent &) {}

XEvent XBaseTracker::ConvertEvent(const XEvent &event) {
    return event;
}

void XBaseTracker::TrackMove(const XEvent &) {}

void XBaseTracker::TrackEnd(const XEvent &) {}
