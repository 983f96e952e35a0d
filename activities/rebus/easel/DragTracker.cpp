/*
 * Redraws the picture from its snapshot at each step, shifted by the pointer's total travel.
 */
#include "activities/rebus/easel/DragTracker.h"

#include "framework/media/XPixelMap.h"

DragTracker::DragTracker(XPixMapAnimation *cell, int16_t zoomNumerator, XPixMapAnimation *picture,
                         int16_t zoomDivisor, int32_t ignored, XCmdTarget *target)
    : DrawingToolTracker(cell, zoomNumerator, picture, zoomDivisor, 0, 1, ignored, target),
      bounds_(Snapshot().GetBounds()) {}

DragTracker::~DragTracker() = default;

void DragTracker::PaintStep(const XPoint &p) {
    PictureCanvas().Clear(0);
    // The offset runs from the press, not the last step: from (10, 10) to (14, 9) gives (4, -1).
    Snapshot().CopyRect(Snapshot().GetSize(), Picture(), p - GetStartPoint(), &bounds_, 0);
    ShowStep();
}
