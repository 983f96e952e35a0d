/*
 * Wipes the previous line by restoring the snapshot, draws the new one, then shows it.
 */
#include "activities/rebus/easel/LineTracker.h"

LineTracker::~LineTracker() = default;

void LineTracker::PaintStep(const XPoint &p) {
    RestoreSnapshot();
    PictureCanvas().DrawLine(GetStartPoint().x, GetStartPoint().y, p.x, p.y, GetColour(),
                             GetPenWidth(), false);
    ShowStep();
}
