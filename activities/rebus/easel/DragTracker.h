#pragma once
// DragTracker: the easel's hand. The whole picture moves with the pointer, as it was at the
// press; what it uncovers becomes blank and what leaves the picture is cut off (until the
// pointer brings it back during the same stroke).

#include "activities/rebus/easel/DrawingToolTracker.h"
#include "framework/core/XRect.h"

class DragTracker : public DrawingToolTracker {
public:
    DragTracker(XPixMapAnimation *cell, int16_t zoomNumerator, XPixMapAnimation *picture,
                int16_t zoomDivisor, int32_t ignored, XCmdTarget *target);
    ~DragTracker() override;

    void PaintStep(const XPoint &p) override;

private:
    XRect bounds_;
};
