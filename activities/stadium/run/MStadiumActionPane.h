#pragma once
// What the Stadium's queued actions ask of the pane: the problem's steps, the grid's and the
// palette's pictures, the controls, the run's timer, the waits for animations and media, and
// the queue's run command.

#include <cstdint>

class MStadiumActionPane {
public:
    virtual ~MStadiumActionPane() = default;
    virtual void FetchNextProblem() = 0;
    virtual void RestoreProblemStart() = 0;
    virtual void ShowProblemText(bool show) = 0;
    virtual void DrawCellMarks() = 0;
    virtual void RefreshAll() = 0;
    virtual void RefreshCells() = 0;
    virtual void UpdatePalette() = 0;
    virtual void UpdateControls() = 0;
    virtual void StopRun() = 0;
    virtual void ResumeRunTimer() = 0;
    virtual void WaitForAnimations() = 0;
    virtual void PlayMedia(int32_t mediaId, int32_t doneCommand) = 0;
    // Posts the queue's run command to the pane.
    virtual void RunQueueLater() = 0;
};
