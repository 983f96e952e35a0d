#pragma once
// RectTracker: the easel's rubber-band rectangle outline from the press to the pointer.

#include "activities/rebus/easel/DrawingToolTracker.h"

class RectTracker : public DrawingToolTracker {
public:
    using DrawingToolTracker::DrawingToolTracker;
    ~RectTracker() override;

    void PaintStep(const XPoint &p) override;
};
