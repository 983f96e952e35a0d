#pragma once
// AirButton: a level, trick or refuel button of the Air Show scene. A disabled one takes a
// press and drops it, without sound or command.

#include "game/FWButton.h"

#include <cstdint>

class AirButton : public FWButton {
public:
    using FWButton::FWButton;
    ~AirButton() override;

    bool HandleMouseDown(const XEvent &event) override;
    // A shown button goes back to normal.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_ != 0; }

private:
    int32_t enabled_ = 1;
};
