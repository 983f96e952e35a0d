#pragma once
// What the Stadium's commands ask of the pane: to stop a run, to show the grid,
// the palette, the controls and the problem again after a switch, and to stop what speaks.

#include <cstdint>

class MStadiumCommandPane {
public:
    virtual ~MStadiumCommandPane() = default;
    virtual void StopRun() = 0;
    virtual void UpdateControls() = 0;
    virtual void RefreshAll() = 0;
    virtual void RefreshCells() = 0;
    // The odometer shows the model's step count again.
    virtual void ShowStepCount() = 0;
    virtual void FetchNextProblem() = 0;
    virtual void SetUpProblem() = 0;
    virtual void RestoreProblemStart() = 0;
    virtual void ShowKindBackground() = 0;
    virtual void ShowProblemText(bool show) = 0;
    // Posts the queue's run command to the pane.
    virtual void RunQueueLater() = 0;
    // Stops what plays; each stopped sequence posts its done command.
    virtual void StopMediaSequences() = 0;
};
