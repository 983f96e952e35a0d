#pragma once
// ProblemStepperOwner: what a ProblemStepper asks of the pane that owns it: to close it (its
// close button), which deletes the stepper during the call.

class ProblemStepperOwner {
public:
    virtual ~ProblemStepperOwner() = default;

    virtual void CloseStepper() = 0;
};
