// Click to first sample: a sound started just as the output goes to rest, at offsets across the
// following 160 ms (where a closing sound card used to hold the next start), and how long it
// waits before the audio thread pulls its first block. The output is the program's own (SDL's
// dummy driver unless SDL_AUDIODRIVER names another), at the game's format: 22050 Hz mono,
// 1024-frame blocks (46 ms). Reported: the median and the longest click-to-first-sample, and the
// longest the starting call held its caller (the user-interface thread in the game).

#include "platform/Audio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr platform::AudioFormat kGameFormat{22050, 1, 16, 1024};
constexpr int kLastOffsetMs = 160;
constexpr int kOffsetStepMs = 10;
constexpr int kRepeats = 3;

// Counts the blocks pulled and notes when the first one after a click came.
struct Probe {
    std::mutex mutex;
    std::condition_variable pulled;
    int blocks = 0;
    bool armed = false;
    Clock::time_point first;
};

void Pull(void *user, uint8_t *out, int32_t bytes) {
    std::memset(out, 0, static_cast<size_t>(bytes));
    auto *probe = static_cast<Probe *>(user);
    std::lock_guard<std::mutex> lock(probe->mutex);
    if (probe->armed) {
        probe->first = Clock::now();
        probe->armed = false;
    }
    ++probe->blocks;
    probe->pulled.notify_all();
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_ClickAcrossRest(benchmark::State &state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Probe probe;
    auto output = platform::MakeAudioOutput();
    if (!output->Open(kGameFormat, &Pull, &probe)) {
        state.SkipWithError("no audio output");
        return;
    }
    std::vector<double> latencies;
    std::vector<double> callerWaits;
    for (auto _ : state) {
        for (int repeat = 0; repeat < kRepeats; ++repeat) {
            for (int offset = 0; offset <= kLastOffsetMs; offset += kOffsetStepMs) {
                // A sound of two blocks, then rest.
                output->SetPaused(false);
                {
                    std::unique_lock<std::mutex> lock(probe.mutex);
                    const int until = probe.blocks + 2;
                    probe.pulled.wait(lock, [&] { return probe.blocks >= until; });
                }
                output->SetPaused(true);
                std::this_thread::sleep_for(std::chrono::milliseconds(offset));
                // The click.
                {
                    std::lock_guard<std::mutex> lock(probe.mutex);
                    probe.armed = true;
                }
                const Clock::time_point click = Clock::now();
                output->SetPaused(false);
                callerWaits.push_back(Ms(Clock::now() - click));
                std::unique_lock<std::mutex> lock(probe.mutex);
                probe.pulled.wait(lock, [&] { return !probe.armed; });
                latencies.push_back(Ms(probe.first - click));
            }
        }
        output->SetPaused(true);
    }
    output->Close();
    state.counters["first_sample_median_ms"] = Median(latencies);
    state.counters["first_sample_max_ms"] = *std::max_element(latencies.begin(), latencies.end());
    state.counters["caller_wait_median_ms"] = Median(callerWaits);
    state.counters["caller_wait_max_ms"] =
        *std::max_element(callerWaits.begin(), callerWaits.end());
    state.counters["block_ms"] = 1000.0 * kGameFormat.blockFrames / kGameFormat.rate;
}
BENCHMARK(BM_ClickAcrossRest)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
