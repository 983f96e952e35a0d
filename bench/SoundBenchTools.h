// What the benchmarks that play to a real sound server share: the game's format, the square
// wave they play, the daemon they start, and the figures they report.
#pragma once

#include "platform/Audio.h"
#include "tests/support/PulseDaemon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace soundbench {

using Clock = std::chrono::steady_clock;

// 22050 Hz mono, 1024-frame blocks, as the game opens its output.
constexpr platform::AudioFormat kGameFormat{22050, 1, 16, 1024};

// The output's pull: a square wave while the flag behind `user` is set, else silence.
inline void PullTone(void *user, uint8_t *out, int32_t bytes) {
    const bool armed = static_cast<std::atomic<bool> *>(user)->load();
    auto *samples = reinterpret_cast<int16_t *>(out);
    for (int32_t i = 0; i < bytes / 2; ++i) {
        samples[i] = armed ? static_cast<int16_t>((i / 25) % 2 == 0 ? 8000 : -8000) : 0;
    }
}

// A PulseAudio daemon of the benchmark's own (see testsupport::PulseDaemon); none, the benchmark
// skipped with the reason, where PulseAudio is not installed or the daemon does not answer.
inline std::unique_ptr<testsupport::PulseDaemon> StartDaemon(benchmark::State &state,
                                                             int idleSeconds) {
    if (!testsupport::PulseDaemon::Installed()) {
        state.SkipWithError("PulseAudio is not installed");
        return nullptr;
    }
    auto daemon = std::make_unique<testsupport::PulseDaemon>(idleSeconds);
    if (!daemon->Ready()) {
        state.SkipWithError("the PulseAudio daemon does not answer");
        return nullptr;
    }
    return daemon;
}

// True once `done` answers true; false when it still answers false after `seconds`. Sleeps
// between looks rather than spinning, so that the wait does not load the machine it measures.
inline bool WaitFor(const std::function<bool()> &done, double seconds) {
    const Clock::time_point giveUp = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(seconds));
    while (!done()) {
        if (Clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

inline double Max(const std::vector<double> &values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

} // namespace soundbench
