#pragma once
// StepperBox: the frame of the problem stepper's panel: an empty text box in the panel and
// frame colours with a frame of two pixels; its rows and buttons float in it. A press on it
// (not on one of them) drags the whole panel.

#include "text/CTextBox.h"

#include <cstdint>

class StepperBox : public CTextBox {
public:
    // colours: lowest byte the frame colour, the next the panel background.
    StepperBox(const XRect &bounds, uint32_t colours);

    bool HandleMouseDown(const XEvent &event) override;
};
