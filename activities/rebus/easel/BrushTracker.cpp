/*
 * Paints a freehand stroke with the brush given at construction, one line segment for each step.
 */
#include "activities/rebus/easel/BrushTracker.h"

BrushTracker::BrushTracker(XPixMapAnimation *cell, int16_t zoomNumerator, XPixMapAnimation *picture,
                           int16_t zoomDivisor, PaintBrush *brush, int32_t ignored,
                           XCmdTarget *target)
    : DrawingToolTracker(cell, zoomNumerator, picture, zoomDivisor, 0, 1, ignored, target) {
    PictureCanvas().SetBrush(brush);
}

BrushTracker::~BrushTracker() = default;

void BrushTracker::PaintStep(const XPoint &p) {
    // Joining the last point to the new one keeps the stroke unbroken when moves arrive far apart.
    PictureCanvas().DrawLine(GetLastPoint().x, GetLastPoint().y, p.x, p.y, 0, 1, true);
    ShowStep();
}
