#pragma once
// PlaneButton: one of the six latch buttons that pick planes on the Air Show scene. While a
// command the plane takes part in flies, the pane holds it latched and disabled: a press on it
// is then taken and dropped, without sound or command.

#include "game/FWLatchButton.h"

#include <cstdint>

class PlaneButton : public FWLatchButton {
public:
    using FWLatchButton::FWLatchButton;
    ~PlaneButton() override;

    bool HandleMouseDown(const XEvent &event) override;
    // A shown, unlatched button goes back to normal.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_ != 0; }

private:
    int32_t enabled_ = 1;
};
