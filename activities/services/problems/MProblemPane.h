#pragma once
// MProblemPane: what a ProblemStepper asks of the pane that owns it: to close it (its
// close button), which deletes the stepper during the call.

class MProblemPane {
public:
    virtual ~MProblemPane() = default;

    virtual void CloseStepper() = 0;
};
