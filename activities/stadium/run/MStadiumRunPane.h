#pragma once
// What the Stadium's run asks of the pane: its timer (a first firing, a stop), the step count,
// the seats' pictures, the controls, the statement, the mixed sounds, the wait for animations
// and the queue's run command.

#include "framework/sound/SMixBuffer.h"

#include <cstdint>
#include <vector>

class MStadiumRunPane {
public:
    virtual ~MStadiumRunPane() = default;
    virtual void Fire() = 0;
    virtual void StopRun() = 0;
    // The odometer shows the model's step count again.
    virtual void ShowStepCount() = 0;
    virtual void RefreshCells() = 0;
    virtual void UpdateControls() = 0;
    virtual void ShowProblemText(bool show) = 0;
    virtual void PlayMix(const std::vector<SMixChoice> &parts) = 0;
    virtual void WaitForAnimations() = 0;
    // Posts the queue's run command to the pane.
    virtual void RunQueueLater() = 0;
};
