#pragma once
// MTrackedButton: what a ButtonBoxTracker asks of the button it follows: its bounds, its pressed
// look, and the click when the press is released inside.

#include "framework/core/XRect.h"

class MTrackedButton {
public:
    virtual ~MTrackedButton() = default;

    virtual XRect GetButtonBounds() const = 0;
    virtual void SetPressed(bool pressed) = 0;
    virtual void Click() = 0;
};
