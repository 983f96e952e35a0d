/*
 * Ends a press with the normal image, repainted at once if there is a pane.
 */
#include "framework/display/XAnimationButtonTracker.h"

#include "framework/display/XBasicPane.h"

void XAnimationButtonTracker::TrackEnd(const XEvent &) {
    SetHilite(false);
    if (XBasicPane *pane = GetPane()) {
        pane->Update();
    }
}
