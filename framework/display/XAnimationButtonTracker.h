#pragma once
// XAnimationButtonTracker: the press of a sprite button; as the check box's, but the release
// puts the normal image back and repaints the pane at once, without the pane's release hook.
// A subclass that acts on a release inside reads GetInside before or instead of this.

#include "framework/display/XAnimationCheckboxTracker.h"

class XAnimationButtonTracker : public XAnimationCheckboxTracker {
public:
    using XAnimationCheckboxTracker::XAnimationCheckboxTracker;

    void TrackEnd(const XEvent &event) override;
};
