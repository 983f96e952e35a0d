/*
 * Restores the snapshot before each frame is drawn, so earlier rectangles of the drag disappear.
 */
#include "activities/rebus/easel/RectTracker.h"

RectTracker::~RectTracker() = default;

void RectTracker::PaintStep(const XPoint &p) {
    RestoreSnapshot();
    PictureCanvas().FrameRect(GetStartPoint().x, GetStartPoint().y, p.x, p.y, GetColour(),
                              GetPenWidth());
    ShowStep();
}
