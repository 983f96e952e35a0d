/*
 * Tracks which single rollover the mouse is over and turns RollOver calls into enter, leave and
 * move hooks. The state is one pointer shared by all instances; the hooks here do nothing and
 * answer 0.
 */
#include "framework/display/MRollover.h"

namespace {

MRollover *gCurrentRollover = nullptr;

} // namespace

MRollover::~MRollover() {
    if (gCurrentRollover == this) {
        gCurrentRollover = nullptr;
    }
}

int MRollover::RollEnter(const XEvent &) {
    return 0;
}

int MRollover::RollLeave() {
    return 0;
}

int MRollover::RollMove(const XEvent &) {
    return 0;
}

void MRollover::RollOver(const XEvent &event) {
    if (gCurrentRollover != this) {
        MRollover *previous = gCurrentRollover;
        // Current first: a leave that rolls over again must not see the old one.
        gCurrentRollover = this;
        if (previous != nullptr) {
            previous->RollLeave();
        }
        RollEnter(event);
        return;
    }
    if (GetOwner() != nullptr) {
        RollMove(event);
    }
}

MRollover *MRollover::GetCurrent() {
    return gCurrentRollover;
}

void MRollover::ClearCurrent() {
    MRollover *current = gCurrentRollover;
    // Cleared before the leave, so that a rollover begun inside RollLeave is not wiped out
    // afterwards.
    gCurrentRollover = nullptr;
    if (current != nullptr) {
        current->RollLeave();
    }
}
