#pragma once
// ButtonBox: a text box used as a push button on the problem stepper: the panes' font, centred
// text, a frame of one pixel, the button background from the stepper colours and another
// background while it is held. A click posts its command to its target.

#include "activities/services/pieces/MTrackedButton.h"
#include "text/CTextBox.h"

#include <cstdint>

class XBasicPane;
class XCmdTarget;

class ButtonBox : public CTextBox, public MTrackedButton {
public:
    static constexpr uint8_t kCentred = 68;

    // colours: lowest byte the frame colour, the highest the button background; `pane` is the
    // one the button stands on, which follows its presses.
    ButtonBox(const XRect &bounds, const CTextBuffer &text, uint32_t colours, uint8_t pressedColour,
              XBasicPane *pane, XCmdTarget *target, int32_t command);

    // Starts a ButtonBoxTracker.
    bool HandleMouseDown(const XEvent &event) override;
    XRect GetButtonBounds() const override { return GetBoundsRect(); }
    // Shows the pressed or the normal background.
    void SetPressed(bool pressed) override;
    bool IsPressed() const { return pressed_; }
    // Posts the command to the target.
    void Click() override;

    int32_t GetCommand() const { return command_; }

private:
    uint8_t normalColour_;
    uint8_t pressedColour_;
    XBasicPane *pane_;
    XCmdTarget *target_;
    int32_t command_;
    bool pressed_ = false;
};
