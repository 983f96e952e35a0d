/*
 * Hands a press to the pane by a posted callback, so the pane's handler runs after this mouse call
 * has returned.
 */
#include "game/FWSequenceAnimation.h"

#include "game/FarwindPane.h"

FWSequenceAnimation::FWSequenceAnimation(XAnimationLayer *layer, FarwindPane *pane)
    : TSequenceAnimation(layer, kTrackCount, 0, nullptr), pane_(pane) {}

bool FWSequenceAnimation::HandleMouseDown(const XEvent &) {
    if (IsRunning() || stopPending_ != 0) {
        return false;
    }
    (new FWOnAnimClickCallback(pane_))->Post();
    return true;
}
