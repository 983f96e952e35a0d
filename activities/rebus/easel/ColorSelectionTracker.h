#pragma once
// ColorSelectionTracker: a press on the easel's palette. The selection frame jumps from colour
// cell to colour cell under the pointer and the colour under the release is chosen; the frame is
// never dragged freely, so none of the animation tracker's own moves run.

#include "activities/rebus/easel/MPaletteSelector.h"
#include "framework/display/XAnimationTracker.h"

class ColorSelectionTracker : public XAnimationTracker {
public:
    ColorSelectionTracker(XAnimation *frameAnim, const XEvent &mouseDownEvent,
                          MPaletteSelector *palette);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    MPaletteSelector *palette_;
};
