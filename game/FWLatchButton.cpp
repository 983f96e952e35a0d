/*
 * Adds a lasting latched state to the push button; states other than latched and pressed go on to
 * FWButton.
 */
#include "game/FWLatchButton.h"

bool FWLatchButton::HandleMouseDown(const XEvent &event) {
    if (state_ == kNormal || state_ == kLatched) {
        PlayPressSound();
        // The tracker leaves this picture after a release elsewhere, so it must match the current
        // state.
        const int32_t up = state_ == kLatched ? LatchedPicture() : images_.normal;
        CreateTracker(event, this, up, images_.pressed);
    }
    return true;
}

void FWLatchButton::SetState(int32_t state, bool redraw) {
    if (state == kLatched) {
        EnterState(state);
        SetSpriteID(LatchedPicture());
        if (redraw) {
            Redraw();
        }
        return;
    }
    if (state == kPressed) {
        // No caller presses a latching button by state; it keeps the picture it has.
        EnterState(state);
        if (redraw) {
            Redraw();
        }
        return;
    }
    FWButton::SetState(state, redraw);
}

void FWLatchButton::Activate() {
    // The press left state_ alone, so 3 becomes 4 and 4 becomes 3.
    SetState(state_ == kNormal ? kLatched : kNormal, true);
    PlayClickSound();
    PostCommand();
}
