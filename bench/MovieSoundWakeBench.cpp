// The logo's sound on a real sound server whose sink has rested: a private PulseAudio daemon
// (tests/support/PulseDaemon.h: its own socket, a null sink that rests after a second idle), the
// sink left to rest, then the sample logo played by the movie player through SDL's pulseaudio
// driver, in real time, polled every 10 ms as the loop polls it. Two cases (woken_by): 0, another
// program wakes the sink a second before the logo (a recording of its monitor, which also hears
// what the sink plays); 1, nothing else plays, so the logo's own stream wakes the sink, and the
// recording starts only once the daemon says the sink is awake. The recording is compared sample
// for sample with the logo's own track.
//
// The recording's pieces are stamped as they arrive, so the moment each stretch of the track
// reached the sink is known (late by parec's fragment, a few milliseconds, never early), and
// each frame the player shows is stamped as it is shown.
//
// Counters over the plays (bench/HeardTally.h): heard_pct_min (percent of the track heard),
// cut_end_plays (plays whose end was cut), cut_end_ms_max (the most cut from an end), cut_ms_max
// (from a start); sync_ms_median / _max (a frame against its sound, either way, for the frames
// shown from the track's start on), first_frame_ms_median / _max (the first frame against the
// track's start, positive: the picture late), first_shown_ms_median / _max (the first frame from
// the play's start), sound_start_ms_median / _max (the track's start at the sink, from the play's
// start), play_ms_median / _max, play_over_ms_max (the play past the track and its late start).
// Goals: at least 99 % heard, no end cut; the first frame shown as soon as it is decoded; a frame
// within 40 ms of its sound at the median and 100 ms at most; a play at most 200 ms past the track
// and its late start.

#include "bench/HeardTally.h"
#include "bench/SoundBenchTools.h"
#include "tests/support/MovieSoundCapture.h"
#include "tests/support/PulseDaemon.h"
#include "tests/support/SinkRecorder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
    const double trackMs = 1000.0 * static_cast<double>(track.size()) / 22050;
    const bool ownStream = state.range(0) == 1;
    bench::HeardTally tally;
    bench::SyncTally sync;
    for (auto _ : state) {
        for (int i = 0; i < kPlays; ++i) {
            if (!WaitFor([&] { return daemon.SinkState(kSink) == "SUSPENDED"; }, 20.0)) {
                state.SkipWithError("the sink does not rest");
                break;
            }
            std::unique_ptr<testsupport::SinkRecorder> recorder;
            std::atomic<bool> played{false};
            std::thread listener;
            if (ownStream) {
                // Only once the logo's stream has woken the sink: the recording hears it.
                listener = std::thread([&] {
                    WaitFor([&] { return played.load() || daemon.SinkState(kSink) != "SUSPENDED"; },
                            30.0);
                    recorder = std::make_unique<testsupport::SinkRecorder>(daemon, 22050, kSink);
                });
            } else {
                // The other program: it wakes the sink, and hears what the sink plays.
                recorder = std::make_unique<testsupport::SinkRecorder>(daemon, 22050, kSink);
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
            std::vector<testsupport::ShownFrame> frames;
            const Clock::time_point start = Clock::now();
            const bool plays = testsupport::PlayToEnd(clip, 30000, &frames);
            const double playMs = soundbench::Ms(Clock::now() - start);
            played.store(true);
            if (listener.joinable()) {
                listener.join();
            }
            if (!plays) {
                state.SkipWithError("the logo does not play");
                break;
            }
            // What the sink still holds reaches the recording.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const std::vector<int16_t> heard = recorder->Heard();
            tally.Add(testsupport::CompareHeard(track, heard));
            sync.Add(testsupport::CompareSync(track, heard, recorder->Timeline(), frames, start),
                     playMs, trackMs);
        }
    }
    if (hadDriver) {
        setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    tally.Report(state, track.size());
    sync.Report(state);
}
BENCHMARK(BM_LogoHeardAfterAWake)
    ->ArgName("woken_by") // 0 another program, 1 the logo's own stream
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
