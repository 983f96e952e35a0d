/*
 * Passes a palette press on to the selector: the press and each move only track the point, and the
 * release makes the choice. With a null palette the whole gesture does nothing.
 */
#include "activities/rebus/easel/ColorSelectionTracker.h"

ColorSelectionTracker::ColorSelectionTracker(XAnimation *frameAnim, const XEvent &mouseDownEvent,
                                             MPaletteSelector *palette)
    : XAnimationTracker(frameAnim, mouseDownEvent, true), palette_(palette) {}

void ColorSelectionTracker::TrackBegin(const XEvent &event) {
    if (palette_ != nullptr) {
        palette_->TrackPoint(event.GetWhere());
    }
}

void ColorSelectionTracker::TrackMove(const XEvent &event) {
    if (palette_ != nullptr) {
        palette_->TrackPoint(event.GetWhere());
    }
}

void ColorSelectionTracker::TrackEnd(const XEvent &event) {
    if (palette_ != nullptr) {
        palette_->ChoosePoint(event.GetWhere());
    }
}
