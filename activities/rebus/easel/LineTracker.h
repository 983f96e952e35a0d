#pragma once
// LineTracker: the easel's rubber-band line from the press to the pointer.

#include "activities/rebus/easel/DrawingToolTracker.h"

class LineTracker : public DrawingToolTracker {
public:
    using DrawingToolTracker::DrawingToolTracker;
    ~LineTracker() override;

    void PaintStep(const XPoint &p) override;
};
