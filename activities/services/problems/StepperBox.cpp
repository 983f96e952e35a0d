#include "activities/services/problems/StepperBox.h"

#include "game/FWSharedIds.h"
#include "text/CTextBoxTrackers.h"

StepperBox::StepperBox(const XRect &bounds, uint32_t colours)
    : CTextBox(bounds, 0, CTextBuffer(), fw::kDefaultFont, 0,
               XRect(0, 0, bounds.Width(), bounds.Height())) {
    SetBackColor(static_cast<uint8_t>(colours >> 8));
    SetFrameColor(static_cast<uint8_t>(colours & 0xFF));
    SetFrameWidth(2);
}

bool StepperBox::HandleMouseDown(const XEvent &event) {
    // The rows and buttons float above the panel in the layer and take their own presses.
    // Made, it is the current tracker; the dispatching pane begins it with this press.
    new CTextBoxTracker(this, event, 1, 0);
    return true;
}
