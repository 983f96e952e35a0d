#pragma once
// BrushTracker: the easel's soft brush. Each move lays a brush stamp at every point of the line
// from the previous point, in the brush's own colour.

#include "activities/rebus/easel/DrawingToolTracker.h"

class PaintBrush;

class BrushTracker : public DrawingToolTracker {
public:
    BrushTracker(XPixMapAnimation *cell, int16_t zoomNumerator, XPixMapAnimation *picture,
                 int16_t zoomDivisor, PaintBrush *brush, int32_t ignored, XCmdTarget *target);
    ~BrushTracker() override;

    void PaintStep(const XPoint &p) override;
};
