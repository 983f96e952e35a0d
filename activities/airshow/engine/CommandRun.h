#pragma once
// CommandRun: one show command played over five engine ticks: the start (sound, the flight
// log's pointer), the command settled at once in the planes, the simulator and the flight log
// showing it (with planes that ran dry grounded), then the task list matching and completing
// it. A command without effect, or a refused one, ends the run early.
//
// The dialogs are asked of the pane at every step, so one closed meanwhile is simply skipped.

#include "activities/airshow/engine/FlightRecord.h"
#include "framework/sound/XChannelSound.h"

#include <cstdint>

class AGameCommand;
class CommandRunEngine;

class CommandRun {
public:
    // The command belongs to the engine's queue and must outlive the run.
    CommandRun(CommandRunEngine *engine, AGameCommand *command);
    ~CommandRun();
    CommandRun(const CommandRun &) = delete;
    CommandRun &operator=(const CommandRun &) = delete;

    // Runs the next step; nothing once the run is over.
    void Step();
    bool IsBusy() const { return busy_; }
    int32_t GetStep() const { return step_; }
    const FlightRecord &GetRecord() const { return record_; }

private:
    void Start();
    void Carry();
    void Show();
    void Match();
    void Finish();
    void Over();
    bool Silent() const;

    CommandRunEngine *engine_;
    AGameCommand *command_;
    FlightRecord record_;
    bool busy_ = true;
    int32_t step_ = 0;
    XChannelSound sound_;
};
