#pragma once
// FWSingleStateButton: a button that acts on the press itself: in state 3 the press sound
// plays and the command is posted at once, with no tracker and no click sound.

#include "game/FWButton.h"

class FWSingleStateButton : public FWButton {
public:
    using FWButton::FWButton;

    bool HandleMouseDown(const XEvent &event) override;
};
