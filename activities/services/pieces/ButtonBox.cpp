/*
 * Turns a text box into a push button that shows its state by its background colour. A press
 * creates a tracker, which calls SetPressed as the pointer moves and Click on a release inside.
 */
#include "activities/services/pieces/ButtonBox.h"

#include "activities/services/pieces/ButtonBoxTracker.h"
#include "framework/core/XPostedCmd.h"
#include "game/FWSharedIds.h"

// With colours 0x12000034 the frame gets 0x34 and the normal background 0x12; the two middle bytes
// are ignored.
ButtonBox::ButtonBox(const XRect &bounds, const CTextBuffer &text, uint32_t colours,
                     uint8_t pressedColour, XBasicPane *pane, XCmdTarget *target, int32_t command)
    : CTextBox(bounds, 0, text, fw::kDefaultFont, kCentred,
               XRect(0, 0, bounds.Width(), bounds.Height())),
      normalColour_(static_cast<uint8_t>(colours >> 24)), pressedColour_(pressedColour),
      pane_(pane), target_(target), command_(command) {
    SetFrameWidth(1);
    SetFrameColor(static_cast<uint8_t>(colours & 0xFF));
    SetBackColor(normalColour_);
    Reflow(nullptr, false);
}

bool ButtonBox::HandleMouseDown(const XEvent &event) {
    // Made, it is the current tracker; the dispatching pane begins it with this press.
    new ButtonBoxTracker(this, pane_, event);
    return true;
}

void ButtonBox::SetPressed(bool pressed) {
    // The tracker calls this on every move, so an unchanged state skips the reflow.
    if (pressed == pressed_) {
        return;
    }
    pressed_ = pressed;
    SetBackColor(pressed ? pressedColour_ : normalColour_);
    Reflow(nullptr, false);
}

void ButtonBox::Click() {
    PostCommand(target_, command_);
}
