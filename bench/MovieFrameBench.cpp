// The movie decoder in its own process against the same clip decoded in this process, side by
// side in one run, on the sample logo (320 x 240 RLE with 8-bit sound) and a 320 x 240 Cinepak
// clip with sound:
//   - UiFrame: the user-interface thread's CPU time to take the next frame (the decoder works
//     ahead in its own process; in process, the frame is decoded there and then);
//   - WholeClip: the CPU time of a whole clip, every frame and the whole sound track at the
//     players' 22,050 Hz, in both processes together against this process alone.
// The counter x_in_process is ours / in-process (goals: 1.5 for a frame, 1.3 for a clip).

#include "BenchFolder.h"
#include "SideBySide.h"
#include "platform/Movie.h"
#include "platform/moviedecoder/FfmpegLibrary.h"
#include "platform/moviedecoder/FfmpegMovie.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

const platform::FfmpegLibrary &Library() {
    static const auto *library = new platform::FfmpegLibrary("");
    return *library;
}

// The clips: the sample logo, and a Cinepak clip made here by the ffmpeg program.
std::string ClipPath(int which) {
    // The build's decoder, named as a test names it.
    platform::SetMovieDecoderProgram(HARROW_BENCH_MOVIE_DECODER);
    if (which == 0) {
        return std::string(HARROW_SAMPLE_DATA_DIR) + "/Logo.avi";
    }
    const std::string path = bench::RunFolder::File("cinepak.avi");
    if (!std::filesystem::exists(path)) {
        const std::string command =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=15 -f lavfi "
            "-i sine=frequency=440:sample_rate=22050 -t 4 -c:v cinepak -c:a pcm_u8 -ac 1 '" +
            path + "'";
        if (std::system(command.c_str()) != 0) {
            return {};
        }
    }
    return path;
}

// The decoder process this one runs (a child of it), else 0.
pid_t DecoderProcess() {
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        fields >> state >> parent;
        if (parent == getpid() && state != 'Z') {
            return static_cast<pid_t>(std::stol(entry.path().filename().string()));
        }
    }
    return 0;
}

double ClockSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Reads the whole clip: every frame, and the sound track piece by piece.
void ReadWhole(platform::MovieFile &movie) {
    platform::MovieFrame frame;
    while (movie.ReadFrame(frame)) {
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    std::vector<uint8_t> pcm;
    if (movie.StartAudio(22050, 1, 16)) {
        while (movie.ReadAudioPiece(pcm)) {
            benchmark::DoNotOptimize(pcm.data());
        }
    }
    movie.Rewind();
}

void UiFrame(benchmark::State &state) {
    const std::string path = ClipPath(static_cast<int>(state.range(0)));
    std::string error;
    auto remote = platform::MovieFile::Open(path, &error);
    auto local = platform::OpenFfmpegMovie(Library().Calls(), path, &error);
    if (!remote || !local) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::MovieFrame frame;
    // The next frame, rewinding at the end (once a clip, as a player does).
    const auto take = [&](platform::MovieFile &movie) {
        if (!movie.ReadFrame(frame)) {
            movie.Rewind();
            movie.ReadFrame(frame);
        }
        benchmark::DoNotOptimize(frame.pixels.data());
    };
    bench::SideBySide(
        state, [&] { take(*remote); }, {{"in_process", [&] { take(*local); }}},
        bench::ThreadSeconds,
        [] {
            // A player's pace (a frame every few milliseconds at most): the decoder works
            // ahead meanwhile, as it does while a clip plays.
            timespec pause{0, 5 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        });
}

void WholeClip(benchmark::State &state) {
    const std::string path = ClipPath(static_cast<int>(state.range(0)));
    std::string error;
    auto remote = platform::MovieFile::Open(path, &error);
    auto local = platform::OpenFfmpegMovie(Library().Calls(), path, &error);
    const pid_t decoder = DecoderProcess();
    clockid_t decoderClock{};
    if (!remote || !local || decoder == 0 || clock_getcpuclockid(decoder, &decoderClock) != 0) {
        state.SkipWithError(("no clip or no decoder: " + error).c_str());
        return;
    }
    // Both processes' CPU: the decoder's work is ours too.
    const auto cpu = [&] {
        return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) + ClockSeconds(decoderClock);
    };
    // The rewind at a clip's end sets the decoder to the next pass's first frames: that work
    // belongs to our clip, so our side waits (asleep, costing nothing) until the decoder rests
    // rather than leave it to the other side's count.
    const auto settle = [&] {
        double before = ClockSeconds(decoderClock);
        while (true) {
            timespec pause{0, 2 * 1000 * 1000};
            nanosleep(&pause, nullptr);
            const double after = ClockSeconds(decoderClock);
            if (after - before < 20e-6) {
                return;
            }
            before = after;
        }
    };
    bench::SideBySide(
        state,
        [&] {
            ReadWhole(*remote);
            settle();
        },
        {{"in_process", [&] { ReadWhole(*local); }}}, cpu);
}

} // namespace

BENCHMARK(UiFrame)->Arg(0)->Arg(1)->ArgName("cinepak")->UseManualTime()->Unit(
    benchmark::kMicrosecond);
BENCHMARK(WholeClip)->Arg(0)->Arg(1)->ArgName("cinepak")->UseManualTime()->Unit(
    benchmark::kMillisecond);
