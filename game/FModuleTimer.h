#pragma once
// FModuleTimer: a stopwatch on the program clock that adds up the time spent in the problem
// activities. It measures spans: Resume opens one, Pause closes it into the total. The game's
// application object keeps one for the whole run and never restarts it.

#include <cstdint>

class FModuleTimer {
public:
    // Paused when `startPaused` is set; otherwise a span starts now.
    explicit FModuleTimer(int32_t startPaused);
    virtual ~FModuleTimer();

    // Total 0, a span starts now.
    virtual void Restart();
    // Closes the running span into the total; answers the total either way.
    virtual int32_t Pause();
    // A span starts now; the total stays. A span already running is restarted, so its time so
    // far is lost: callers that may find it running ask IsRunning first.
    virtual void Resume();

    // The total, with the running span's time so far.
    int32_t GetTotal() const;
    bool IsRunning() const { return running_ != 0; }

private:
    int32_t total_ = 0;
    int32_t running_;
    uint32_t spanStart_ = 0;
};
