#pragma once
// CSpriteButtonTracker: the press of a CSpriteButton; a release with the mouse over the button
// posts the button's command.

#include "framework/display/XAnimationButtonTracker.h"

class CSpriteButton;

class CSpriteButtonTracker : public XAnimationButtonTracker {
public:
    CSpriteButtonTracker(const XEvent &press, CSpriteButton *button, int32_t normalId,
                         int32_t pressedId);

    void TrackEnd(const XEvent &event) override;

private:
    CSpriteButton *button_;
};
