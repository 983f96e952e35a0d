#pragma once
// PencilTracker: the easel's freehand pencil: each move joins the previous point with a line of the
// pen.

#include "activities/rebus/easel/DrawingToolTracker.h"

class PencilTracker : public DrawingToolTracker {
public:
    using DrawingToolTracker::DrawingToolTracker;
    ~PencilTracker() override;

    void PaintStep(const XPoint &p) override;
};
