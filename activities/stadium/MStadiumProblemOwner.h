#pragma once
// What the problem on the Stadium pane asks of the pane when it puts a problem's start on show:
// the step count with the controls, the controls again, and the marks on the seats.

#include <cstdint>

class MStadiumProblemOwner {
public:
    virtual ~MStadiumProblemOwner() = default;
    virtual void SetStepCount(int32_t count, bool update) = 0;
    virtual void UpdateControls() = 0;
    virtual void DrawCellMarks() = 0;
};
