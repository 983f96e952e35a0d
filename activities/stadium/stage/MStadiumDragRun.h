#pragma once
// What a machine drag on the Stadium pane asks of the pane when the machine is dropped: to
// refuse the drop aloud and to start the run over after an edit.

#include <cstdint>

class MStadiumDragRun {
public:
    virtual ~MStadiumDragRun() = default;

    // Queues the spoken answer and posts the queue's run.
    virtual void Refuse(int32_t action) = 0;
    // The grid after an edit: step count 0, no history, every machine back to its start.
    virtual void ResetRun() = 0;
};
