#pragma once
// Records what a private PulseAudio daemon's sink plays (its monitor, through parec, mono 16-bit)
// and notes when each piece arrived, so that a test or benchmark can tell when a sound reached the
// sink, and keeps what it heard. A piece arrives a few milliseconds after the sink played it
// (parec's fragment), so the times it gives are late by that much, never early. While it records,
// the sink cannot suspend.

#include "tests/support/ChildProcess.h"
#include "tests/support/HeardTimeline.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class PulseDaemon;

class SinkRecorder {
public:
    using Clock = std::chrono::steady_clock;

    // Records the monitor of `sink` (the daemon's null sink unless another is named).
    SinkRecorder(const PulseDaemon &daemon, int32_t rate, const std::string &sink = {});
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder &) = delete;
    SinkRecorder &operator=(const SinkRecorder &) = delete;

    // Whether the recording has begun (its first piece came).
    bool Recording() const { return pieces_.load() > 0; }
    // When the first piece holding a sample louder than kLoud arrived at or after `since`.
    std::optional<Clock::time_point> FirstSoundAfter(Clock::time_point since) const;
    static constexpr int kLoud = 1000;
    // What it heard so far, and when (each piece's first sample: its arrival less its length).
    std::vector<int16_t> Heard() const;
    HeardTimeline Timeline() const;

private:
    void Read();

    std::string fifo_;
    int fd_ = -1;
    std::unique_ptr<ChildProcess> parec_;
    std::atomic<bool> quit_{false};
    std::atomic<int64_t> pieces_{0};
    mutable std::mutex mutex_;
    // Arrival times of the pieces that held sound; the samples and the timeline.
    std::vector<Clock::time_point> loud_;
    std::vector<int16_t> heard_;
    HeardTimeline timeline_;
    int32_t rate_ = 0;
    std::thread reader_;
};

} // namespace testsupport
