#pragma once
// ButtonBox: a text box used as a push button on the problem stepper: font 900012, centred
// text, a frame of one pixel, the button background from the stepper colours and another
// background while it is held. A click posts its command to its target.

#include "text/CTextBox.h"

#include <cstdint>

class XCmdTarget;

class ButtonBox : public CTextBox {
public:
    static constexpr int32_t kFont = 900012;
    static constexpr uint8_t kCentred = 68;

    // colours: lowest byte the frame colour, the highest the button background.
    ButtonBox(const XRect &bounds, const CTextBuffer &text, uint32_t colours, uint8_t pressedColour,
              XCmdTarget *target, int32_t command);

    // Starts a ButtonBoxTracker.
    bool HandleMouseDown(const XEvent &event) override;
    // Shows the pressed or the normal background.
    void SetPressed(bool pressed);
    bool IsPressed() const { return pressed_; }
    // Posts the command to the target.
    void Click();

    int32_t GetCommand() const { return command_; }

private:
    uint8_t normalColour_;
    uint8_t pressedColour_;
    XCmdTarget *target_;
    int32_t command_;
    bool pressed_ = false;
};
