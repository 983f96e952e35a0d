/*
 * Restores the snapshot before each outline, so that only the newest oval remains.
 */
#include "activities/rebus/easel/OvalTracker.h"

OvalTracker::~OvalTracker() = default;

void OvalTracker::PaintStep(const XPoint &p) {
    RestoreSnapshot();
    PictureCanvas().FrameEllipse(GetStartPoint().x, GetStartPoint().y, p.x, p.y, GetColour(),
                                 GetPenWidth());
    ShowStep();
}
