#pragma once
// What the problem on the Stadium pane asks of the pane when it puts a problem's start on show:
// the step count and the controls.

#include <cstdint>

class MStadiumProblemPane {
public:
    virtual ~MStadiumProblemPane() = default;
    // The odometer shows the model's step count again.
    virtual void ShowStepCount() = 0;
    virtual void UpdateControls() = 0;
};
