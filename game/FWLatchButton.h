#pragma once
// FWLatchButton: a button that stays down. A click takes it from normal (3) to latched (4) and
// back, posting its command each time. Latched, it shows the latched picture, or the pressed
// one when it has none.

#include "game/FWButton.h"

class FWLatchButton : public FWButton {
public:
    using FWButton::FWButton;

    bool HandleMouseDown(const XEvent &event) override;
    void SetState(int32_t state, bool redraw) override;
    void Activate() override;

    bool IsLatched() const { return state_ == kLatched; }

protected:
    int32_t LatchedPicture() const {
        return images_.latched != 0 ? images_.latched : images_.pressed;
    }
};
