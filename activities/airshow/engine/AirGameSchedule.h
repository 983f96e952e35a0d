#pragma once
// AirGameSchedule: what the engine asks of the open schedule dialog.

class AirGameSchedule {
public:
    virtual ~AirGameSchedule() = default;

    // Shows the task list afresh.
    virtual void Refresh() = 0;
    virtual void DisableDrag() = 0;
};
