// How much of a movie's sound is heard, and how much of its start and its end is lost: each clip
// played by the movie player in real time, polled every 10 ms as the loop polls it, its output
// captured by SDL's disk driver (paced as a card plays) and compared sample for sample with the
// clip's own track. Clips: the sample logo (320 x 240 RLE, 8-bit sound), and 640 x 480 and
// 1920 x 1080 MPEG-4 clips with a noise track, made here by the ffmpeg program.
//
// The second argument starts the output late, as a sound server whose card was just woken by
// another program does: the output pulls nothing for that many milliseconds after its start
// (what it plays meanwhile is silence), then plays the track at a card's pace.
//
// The output keeps what it handed the driver and when it did (the disk driver writes a block as
// it is pulled), and the player's frames are stamped as they are shown, so each frame is set
// against the moment its sound went out.
//
// Counters per case, over the iterations (bench/HeardTally.h): heard_pct_min / heard_pct_max
// (percent of the track heard), cut_ms_min / cut_ms_max (milliseconds missing from its start),
// cut_end_ms_min / cut_end_ms_max (missing from its end); sync_ms_median / _max (a frame against
// its sound, either way, for the frames shown from the track's start on), first_frame_ms_median /
// _max (the first frame against its sound, signed, positive: the picture late),
// first_shown_ms_median / _max (the first frame from the play's start), sound_start_ms_median /
// _max (the track's start from the play's), play_ms_median / _max and play_over_ms_max (the play
// past the track and its late start). Goals: at least 99 % heard and
// at most 5 ms cut from the start, late or not, and nothing cut from the end; a frame within 40 ms
// of its sound at the median and 100 ms at most; a play at most 200 ms past the track and the
// late start.

#include "BenchFolder.h"
#include "HeardTally.h"
#include "tests/support/MovieSoundCapture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::string ClipPath(int which) {
    platform::SetMovieDecoderProgram(HARROW_BENCH_MOVIE_DECODER);
    if (which == 0) {
        return std::string(HARROW_SAMPLE_DATA_DIR) + "/Logo.avi";
    }
    const std::string size = which == 1 ? "640x480" : "1920x1080";
    const std::string path = bench::RunFolder::File("sound-" + size + ".avi");
    if (!std::filesystem::exists(path) && !testsupport::MakeMpeg4Clip(path, size, 4)) {
        return {};
    }
    return path;
}

// The delay of the late output's first pull, in milliseconds.
std::atomic<int> gLateMs{0};

// What the outputs handed the driver, and when.
std::mutex gSentMutex;
std::vector<int16_t> gSent;
testsupport::HeardTimeline gSentTimeline;

// SDL's output, started late: its card plays silence until the delay after the start has passed,
// and only then pulls the movie's sound. What it hands the driver is kept (gSent).
class LateOutput : public platform::AudioOutput {
public:
    explicit LateOutput(std::unique_ptr<platform::AudioOutput> inner) : inner_(std::move(inner)) {}
    ~LateOutput() override { LateOutput::Close(); }

    bool Open(const platform::AudioFormat &format, platform::AudioPullFn pull,
              void *user) override {
        pull_ = pull;
        user_ = user;
        return inner_->Open(format, &LateOutput::Pull, this);
    }
    void Close() override { inner_->Close(); }
    bool IsOpen() const override { return inner_->IsOpen(); }
    bool SetPaused(bool paused) override {
        if (!paused && !started_.load()) {
            startedAt_ = std::chrono::steady_clock::now();
            started_.store(true);
        }
        return inner_->SetPaused(paused);
    }
    bool TakeDroppedStart() override { return inner_->TakeDroppedStart(); }

    static std::unique_ptr<platform::AudioOutput> Make() {
        // SDL's own output, made with the built-in choice.
        const platform::AudioOutputMaker self = platform::SetAudioOutputMaker(nullptr);
        std::unique_ptr<platform::AudioOutput> inner = platform::MakeAudioOutput();
        platform::SetAudioOutputMaker(self);
        return std::make_unique<LateOutput>(std::move(inner));
    }

private:
    static void Pull(void *user, uint8_t *out, int32_t bytes) {
        auto *self = static_cast<LateOutput *>(user);
        const auto now = std::chrono::steady_clock::now();
        if (!self->started_.load() ||
            now - self->startedAt_ < std::chrono::milliseconds(gLateMs.load())) {
            std::memset(out, 0, static_cast<size_t>(bytes));
        } else {
            self->pull_(self->user_, out, bytes);
        }
        std::lock_guard<std::mutex> lock(gSentMutex);
        gSentTimeline.marks.emplace_back(now, gSent.size());
        const auto *samples = reinterpret_cast<const int16_t *>(out);
        gSent.insert(gSent.end(), samples, samples + bytes / 2);
    }

    std::unique_ptr<platform::AudioOutput> inner_;
    platform::AudioPullFn pull_ = nullptr;
    void *user_ = nullptr;
    // Written before started_ is set, read after it is seen.
    std::chrono::steady_clock::time_point startedAt_;
    std::atomic<bool> started_{false};
};

void BM_MovieSoundHeard(benchmark::State &state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::string clip = ClipPath(static_cast<int>(state.range(0)));
    if (clip.empty()) {
        state.SkipWithError("the ffmpeg program could not make the clip");
        return;
    }
    gLateMs.store(static_cast<int>(state.range(1)));
    const platform::AudioOutputMaker before = platform::SetAudioOutputMaker(&LateOutput::Make);
    const std::vector<int16_t> track = testsupport::MovieTrack(clip);
    const double trackMs =
        1000.0 * static_cast<double>(track.size()) / testsupport::kMovieSoundRate;
    const std::string file = bench::RunFolder::File("sound.raw");
    bench::HeardTally tally;
    bench::SyncTally sync;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> lock(gSentMutex);
            gSent.clear();
            gSentTimeline.marks.clear();
        }
        std::vector<testsupport::ShownFrame> frames;
        const auto start = std::chrono::steady_clock::now();
        const std::vector<int16_t> heard = testsupport::PlayAndCapture(clip, file, 30000, &frames);
        const double playMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        tally.Add(testsupport::CompareHeard(track, heard));
        std::lock_guard<std::mutex> lock(gSentMutex);
        sync.Add(testsupport::CompareSync(track, gSent, gSentTimeline, frames, start), playMs,
                 trackMs);
    }
    platform::SetAudioOutputMaker(before);
    std::filesystem::remove(file);
    tally.Report(state, track.size());
    sync.Report(state);
}

BENCHMARK(BM_MovieSoundHeard)
    ->ArgNames({"clip", "late_ms"}) // clip 0 the logo, 1 640 x 480, 2 1920 x 1080
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 600})
    ->Args({0, 900})
    ->Args({1, 900})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
