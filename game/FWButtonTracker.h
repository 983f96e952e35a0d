#pragma once
// FWButtonTracker: follows the mouse from a press on an FWButton to the release: the down
// picture while the pointer is over the button, the up picture while it is not. A release over
// the button Activates it; a release elsewhere leaves the up picture and does nothing more.

#include "framework/display/XAnimationButtonTracker.h"

class FWButton;

class FWButtonTracker : public XAnimationButtonTracker {
public:
    FWButtonTracker(FWButton *button, int32_t upId, int32_t downId);

    void TrackEnd(const XEvent &event) override;

private:
    FWButton *button_;
};
