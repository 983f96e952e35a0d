#pragma once
// OvalTracker: the easel's rubber-band oval outline in the rectangle from the press to the pointer.

#include "activities/rebus/easel/DrawingToolTracker.h"

class OvalTracker : public DrawingToolTracker {
public:
    using DrawingToolTracker::DrawingToolTracker;
    ~OvalTracker() override;

    void PaintStep(const XPoint &p) override;
};
