// The logo's sound on a real sound server whose card another program has just woken: a private
// PulseAudio daemon (tests/support/PulseDaemon.h: its own socket, a null sink that rests after a
// second idle), the sink left to rest, then woken by a recording of its monitor (the other
// program, which also hears what the sink plays), and a second later the sample logo played by
// the movie player through SDL's pulseaudio driver, in real time, polled every 10 ms as the loop
// polls it. The recording is compared sample for sample with the logo's own track.
//
// Counters over the plays (bench/HeardTally.h): heard_pct_min (percent of the track heard),
// cut_end_plays (plays whose end was cut), cut_end_ms_max (the most cut from an end), cut_ms_max
// (from a start), and play_ms_max (from the start of the play to its end, which waits for the
// sound). Goals: at least 99 % heard, no end cut.

#include "bench/HeardTally.h"
#include "bench/SoundBenchTools.h"
#include "tests/support/MovieSoundCapture.h"
#include "tests/support/PulseDaemon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using soundbench::Clock;
using soundbench::WaitFor;
using testsupport::PulseDaemon;

constexpr int kPlays = 12;
constexpr const char *kSink = "logo";

void BM_LogoHeardAfterAWake(benchmark::State &state) {
    if (!PulseDaemon::Installed()) {
        state.SkipWithError("PulseAudio is not installed");
        return;
    }
    PulseDaemon daemon(1);
    if (!daemon.Ready()) {
        state.SkipWithError("the PulseAudio daemon does not answer");
        return;
    }
    // A sink at the players' format, so that nothing is resampled between the track and the
    // recording.
    daemon.Tool("pactl", {"load-module", "module-null-sink", std::string("sink_name=") + kSink,
                          "format=s16le", "rate=22050", "channels=1"});
    daemon.Tool("pactl", {"set-default-sink", kSink});
    const char *driver = std::getenv("SDL_AUDIODRIVER");
    const std::string keep = driver != nullptr ? driver : "";
    const bool hadDriver = driver != nullptr;
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::SetMovieDecoderProgram(HARROW_BENCH_MOVIE_DECODER);
    const std::string clip = std::string(HARROW_SAMPLE_DATA_DIR) + "/Logo.avi";
    const std::vector<int16_t> track = testsupport::MovieTrack(clip);
    const std::string file = daemon.Folder().File("heard.raw");
    bench::HeardTally tally;
    double playMax = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPlays; ++i) {
            if (!WaitFor([&] { return daemon.SinkState(kSink) == "SUSPENDED"; }, 20.0)) {
                state.SkipWithError("the sink does not rest");
                break;
            }
            double playMs = 0;
            {
                // The other program: it wakes the sink, and hears what the sink plays.
                testsupport::ChildProcess recorder(
                    "parec",
                    {"--device=" + std::string(kSink) + ".monitor", "--raw", "--format=s16le",
                     "--rate=22050", "--channels=1", "--latency-msec=20"},
                    {"PULSE_SERVER=" + daemon.Server()}, file, daemon.Folder().File("parec.err"));
                std::this_thread::sleep_for(std::chrono::seconds(1));
                const Clock::time_point start = Clock::now();
                if (!testsupport::PlayToEnd(clip)) {
                    state.SkipWithError("the logo does not play");
                    break;
                }
                playMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                // What the sink still holds reaches the recording.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
            tally.Add(testsupport::CompareHeard(track, testsupport::ReadCapture(file)));
            playMax = std::max(playMax, playMs);
        }
    }
    if (hadDriver) {
        setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    tally.Report(state, track.size());
    state.counters["play_ms_max"] = playMax;
}
BENCHMARK(BM_LogoHeardAfterAWake)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
