// The sound output at rest and at a start, against a real PulseAudio daemon that the benchmark
// starts itself (tests/support/PulseDaemon.h: a private socket, a null sink, the module that
// suspends an idle sink after 5 s, PulseAudio's default), through SDL's pulseaudio driver, at
// the game's format (22050 Hz mono, 1024-frame blocks). A sound is a square wave; when it reached
// the sink is read from the sink's monitor (tests/support/SinkRecorder.h), late by parec's
// fragment of a few milliseconds. Reported:
// - rest: seconds from the end of the last sound until the daemon suspends the sink (capped at
//   kRestCapSeconds when it never does), then the daemon's wake-ups a second (the context switches
//   of all its threads) and the output's own (SDL's audio threads and the output's keeper);
// - a start while the output holds the card (0.2 s after the last sound): click to the first
//   sample at the sink;
// - a start once the output has rested long (after the sink suspended, or kRestCapSeconds): the
//   same; the recorder, started just before the click, wakes the sink first;
// - starts made around the end of the hold, where the output lets the card go (2.90-3.20 s
//   after the sound): the same, and how many of them came while a device was being closed;
// - the longest any start held its caller (the user-interface thread in the game), every case.
// Skipped where PulseAudio is not installed.

#include "bench/SoundBenchTools.h"
#include "platform/Audio.h"
#include "tests/support/PulseDaemon.h"
#include "tests/support/SinkRecorder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using soundbench::Clock;
using soundbench::kGameFormat;
using soundbench::Max;
using soundbench::Median;
using soundbench::Ms;
using soundbench::PullTone;
using testsupport::PulseDaemon;
using testsupport::SinkRecorder;

constexpr double kRestCapSeconds = 15.0;
constexpr double kWakeWindowSeconds = 10.0;
constexpr int kHeldStarts = 15;
constexpr int kRestedStarts = 5;

// Whether a thread of this process is closing a sound device (the output's closer).
bool ClosingADevice() {
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "AudioCloser") {
            return true;
        }
    }
    return false;
}

// The wake-ups of this process's sound threads so far.
int64_t OutputWakes() {
    int64_t wakes = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) ||
            (name.rfind("SDLAudio", 0) != 0 && name.rfind("AudioKeeper", 0) != 0)) {
            continue;
        }
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                wakes += std::stoll(line.substr(line.find(':') + 1));
            }
        }
    }
    return wakes;
}

class Session {
public:
    Session(platform::AudioOutput &output, std::atomic<bool> &armed, const PulseDaemon &daemon)
        : output_(output), armed_(armed), daemon_(daemon) {}

    // A sound of a third of a second; returns when it ended (the output paused).
    void Sound() {
        armed_.store(true);
        Start();
        std::this_thread::sleep_for(std::chrono::milliseconds(330));
        armed_.store(false);
        // The last sound's end reaches the card before the output rests.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        output_.SetPaused(true);
    }

    // A click with a recorder on the sink: the click's first sample there, in ms (-1 when it
    // never came).
    double Click(const SinkRecorder &recorder) {
        armed_.store(true);
        const Clock::time_point click = Clock::now();
        Start();
        std::optional<Clock::time_point> heard;
        const Clock::time_point giveUp = click + std::chrono::seconds(5);
        while (!(heard = recorder.FirstSoundAfter(click)) && Clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        armed_.store(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        output_.SetPaused(true);
        return heard ? Ms(*heard - click) : -1.0;
    }

    // Seconds until the sink suspends, capped.
    double UntilSuspended(Clock::time_point since) {
        while (Clock::now() - since < std::chrono::duration<double>(kRestCapSeconds)) {
            if (daemon_.SinkState() == "SUSPENDED") {
                return std::chrono::duration<double>(Clock::now() - since).count();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return kRestCapSeconds;
    }

    std::vector<double> waits;

private:
    void Start() {
        const Clock::time_point before = Clock::now();
        output_.SetPaused(false);
        waits.push_back(Ms(Clock::now() - before));
    }

    platform::AudioOutput &output_;
    std::atomic<bool> &armed_;
    const PulseDaemon &daemon_;
};

void BM_SoundRestOnPulseAudio(benchmark::State &state) {
    const std::unique_ptr<PulseDaemon> started = soundbench::StartDaemon(state, 5);
    if (started == nullptr) {
        return;
    }
    const PulseDaemon &daemon = *started;
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    std::atomic<bool> armed{false};
    auto output = platform::MakeAudioOutput();
    if (!output->Open(kGameFormat, &PullTone, &armed)) {
        state.SkipWithError("no audio output");
        return;
    }
    Session session(*output, armed, daemon);
    std::vector<double> held;
    std::vector<double> rested;
    std::vector<double> aroundRelease;
    int duringClose = 0;
    for (auto _ : state) {
        // At rest.
        session.Sound();
        const Clock::time_point quiet = Clock::now();
        state.counters["suspended_after_s"] = session.UntilSuspended(quiet);
        const int64_t daemonBefore = daemon.Wakes();
        const int64_t outputBefore = OutputWakes();
        std::this_thread::sleep_for(std::chrono::duration<double>(kWakeWindowSeconds));
        state.counters["daemon_wakes_per_s"] =
            static_cast<double>(daemon.Wakes() - daemonBefore) / kWakeWindowSeconds;
        state.counters["output_wakes_per_s"] =
            static_cast<double>(OutputWakes() - outputBefore) / kWakeWindowSeconds;

        // Starts while the card is held.
        {
            SinkRecorder recorder(daemon, kGameFormat.rate);
            while (!recorder.Recording()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            for (int i = 0; i < kHeldStarts; ++i) {
                held.push_back(session.Click(recorder));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
        // Starts after a long rest.
        for (int i = 0; i < kRestedStarts; ++i) {
            session.Sound();
            session.UntilSuspended(Clock::now());
            SinkRecorder recorder(daemon, kGameFormat.rate);
            while (!recorder.Recording()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            rested.push_back(session.Click(recorder));
        }
        // Starts around the end of the hold.
        {
            SinkRecorder recorder(daemon, kGameFormat.rate);
            for (int offsetMs = 2900; offsetMs <= 3200; offsetMs += 25) {
                session.Sound();
                std::this_thread::sleep_for(std::chrono::milliseconds(offsetMs));
                duringClose += ClosingADevice() ? 1 : 0;
                aroundRelease.push_back(session.Click(recorder));
            }
        }
    }
    output->Close();
    state.counters["held_first_sample_median_ms"] = Median(held);
    state.counters["held_first_sample_max_ms"] = Max(held);
    state.counters["rested_first_sample_median_ms"] = Median(rested);
    state.counters["rested_first_sample_max_ms"] = Max(rested);
    state.counters["release_first_sample_median_ms"] = Median(aroundRelease);
    state.counters["release_first_sample_max_ms"] = Max(aroundRelease);
    state.counters["release_starts_during_a_close"] = duringClose;
    state.counters["caller_wait_median_ms"] = Median(session.waits);
    state.counters["caller_wait_max_ms"] = Max(session.waits);
    const auto lost = [](const std::vector<double> &v) {
        return static_cast<double>(std::count(v.begin(), v.end(), -1.0));
    };
    state.counters["starts_never_heard"] = lost(held) + lost(rested) + lost(aroundRelease);
}
BENCHMARK(BM_SoundRestOnPulseAudio)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
