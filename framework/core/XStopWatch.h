#pragma once
// A millisecond stop watch on the process clock, and the framework's busy wait.

#include <cstdint>

class XStopWatch {
public:
    // With `stopped` clear the watch runs at once; otherwise it must be started before it is
    // read.
    explicit XStopWatch(int stopped = 0);
    virtual ~XStopWatch() = default;

    virtual void Start();
    // Returns the elapsed milliseconds, which the watch then holds.
    virtual int32_t Stop();
    // Runs on from the elapsed time held.
    virtual void Continue();

    // The start time while running; the elapsed milliseconds after Stop.
    int32_t GetValue() const { return value_; }
    // The milliseconds since the start, for a running watch.
    int32_t GetElapsed() const;
    bool IsRunning() const { return running_ != 0; }

private:
    int32_t value_ = 0;
    int running_ = 0;
};

// Waits until `ms` milliseconds have passed on the process clock and returns the last clock
// reading. Nothing else runs meanwhile: no message is handled. The wait goes through the
// host's wait helper (platform/Host.h), so under the headless host it only moves the settable
// clock on.
uint32_t XDelay(int32_t ms);
