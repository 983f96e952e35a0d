/*
 * Draws each step over the picture as it stands, so the line segments add up.
 */
#include "activities/rebus/easel/PencilTracker.h"

PencilTracker::~PencilTracker() = default;

void PencilTracker::PaintStep(const XPoint &p) {
    PictureCanvas().DrawLine(GetLastPoint().x, GetLastPoint().y, p.x, p.y, GetColour(),
                             GetPenWidth(), false);
    ShowStep();
}
