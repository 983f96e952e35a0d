// How much of a movie's sound is heard, and how much of its start is lost: each clip played by
// the movie player in real time, polled every 10 ms as the loop polls it, its output captured by
// SDL's disk driver (paced as a card plays) and compared sample for sample with the clip's own
// track. Clips: the sample logo (320 x 240 RLE, 8-bit sound), and 640 x 480 and 1920 x 1080
// MPEG-4 clips with a noise track, made here by the ffmpeg program.
//
// Counters per clip, over the iterations: heard_pct_min / heard_pct_max (percent of the track
// heard) and cut_ms_min / cut_ms_max (milliseconds missing from its start). Goals: at least 99 %
// heard and at most 5 ms cut.

#include "tests/support/MovieSoundCapture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

std::string ClipPath(int which) {
    platform::SetMovieDecoderProgram(HARROW_BENCH_MOVIE_DECODER);
    if (which == 0) {
        return std::string(HARROW_SAMPLE_DATA_DIR) + "/Logo.avi";
    }
    const std::string size = which == 1 ? "640x480" : "1920x1080";
    const std::string path =
        (std::filesystem::temp_directory_path() / ("harrow-bench-sound-" + size + ".avi")).string();
    if (!std::filesystem::exists(path) && !testsupport::MakeMpeg4Clip(path, size, 4)) {
        return {};
    }
    return path;
}

void BM_MovieSoundHeard(benchmark::State &state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::string clip = ClipPath(static_cast<int>(state.range(0)));
    if (clip.empty()) {
        state.SkipWithError("the ffmpeg program could not make the clip");
        return;
    }
    const std::vector<int16_t> track = testsupport::MovieTrack(clip);
    const std::string file =
        (std::filesystem::temp_directory_path() / "harrow-bench-sound.raw").string();
    double heardMin = 100;
    double heardMax = 0;
    double cutMin = 1e9;
    double cutMax = 0;
    for (auto _ : state) {
        const testsupport::HeardFigures figures =
            testsupport::CompareHeard(track, testsupport::PlayAndCapture(clip, file));
        heardMin = std::min(heardMin, figures.heardPercent);
        heardMax = std::max(heardMax, figures.heardPercent);
        cutMin = std::min(cutMin, figures.cutStartMs);
        cutMax = std::max(cutMax, figures.cutStartMs);
    }
    std::filesystem::remove(file);
    state.counters["heard_pct_min"] = heardMin;
    state.counters["heard_pct_max"] = heardMax;
    state.counters["cut_ms_min"] = cutMin;
    state.counters["cut_ms_max"] = cutMax;
    state.counters["track_ms"] =
        1000.0 * static_cast<double>(track.size()) / testsupport::kMovieSoundRate;
}

BENCHMARK(BM_MovieSoundHeard)
    ->ArgName("clip") // 0 the logo, 1 640 x 480, 2 1920 x 1080
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
