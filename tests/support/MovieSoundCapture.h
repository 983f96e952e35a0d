#pragma once
// A movie's sound as it is heard: the clip played by the player on the process clock, polled as
// the loop polls it, its output captured by SDL's disk driver (paced as a card plays), and the
// capture compared sample for sample with the clip's own track. For the tests and the benchmark
// of the movie sound; the caller's clock must be the steady one.

#include "framework/movie/ZMoviePlayback.h"
#include "platform/Movie.h"
#include "tests/support/HeardTimeline.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The players' output format.
inline constexpr int32_t kMovieSoundRate = 22050;

// How much of a track was heard, and how much of its start and of its end was missing.
struct HeardFigures {
    double heardPercent = 0;
    double cutStartMs = 0;
    double cutEndMs = 0;
};

inline std::vector<int16_t> Samples16(const std::vector<uint8_t> &bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The clip's own track at the players' format.
inline std::vector<int16_t> MovieTrack(const std::string &clip) {
    std::unique_ptr<platform::MovieFile> movie = platform::MovieFile::Open(clip, nullptr);
    return movie ? Samples16(movie->ReadAudio(kMovieSoundRate, 1, 16)) : std::vector<int16_t>();
}

// The blocks the track is compared in, in samples.
inline constexpr size_t kHeardBlock = 64;
inline constexpr size_t kNotHeard = static_cast<size_t>(-1);

// Where each block of the track was heard, block by block in order (a block of the track heard
// when its samples come, exactly, after the block heard before it): the index in `heard` of its
// first sample, or kNotHeard (silent blocks too: nothing tells them from the output's silence).
inline std::vector<size_t> FindHeardBlocks(const std::vector<int16_t> &track,
                                           const std::vector<int16_t> &heard) {
    std::vector<size_t> found;
    size_t at = 0;
    for (size_t start = 0; start < track.size(); start += kHeardBlock) {
        const auto from = track.begin() + static_cast<std::ptrdiff_t>(start);
        const auto to = track.begin() +
                        static_cast<std::ptrdiff_t>(std::min(start + kHeardBlock, track.size()));
        const size_t length = static_cast<size_t>(to - from);
        found.push_back(kNotHeard);
        if (std::all_of(from, to, [](int16_t s) { return s == 0; })) {
            continue;
        }
        auto where = heard.end();
        if (at + length <= heard.size() &&
            std::equal(from, to, heard.begin() + static_cast<std::ptrdiff_t>(at))) {
            where = heard.begin() + static_cast<std::ptrdiff_t>(at);
        } else {
            where =
                std::search(heard.begin() + static_cast<std::ptrdiff_t>(at), heard.end(), from, to);
        }
        if (where != heard.end()) {
            found.back() = static_cast<size_t>(where - heard.begin());
            at = found.back() + length;
        }
    }
    return found;
}

// Compares the track with what was heard (FindHeardBlocks). Silent blocks count as heard. The cut
// from the start is the track's sound (from its first non-silent sample) before the first sample
// heard; the cut from the end, its sound (to its last non-silent sample) after the last block
// heard.
inline HeardFigures CompareHeard(const std::vector<int16_t> &track,
                                 const std::vector<int16_t> &heard) {
    HeardFigures figures;
    if (track.empty()) {
        figures.heardPercent = 100;
        return figures;
    }
    const size_t firstSound = static_cast<size_t>(
        std::find_if(track.begin(), track.end(), [](int16_t s) { return s != 0; }) - track.begin());
    const size_t lastSound =
        static_cast<size_t>(track.rend() - std::find_if(track.rbegin(), track.rend(),
                                                        [](int16_t s) { return s != 0; }));
    const std::vector<size_t> found = FindHeardBlocks(track, heard);
    size_t heardSamples = 0;
    size_t firstHeard = track.size();
    size_t heardUpTo = 0;
    for (size_t block = 0; block < found.size(); ++block) {
        const size_t start = block * kHeardBlock;
        const size_t length = std::min(kHeardBlock, track.size() - start);
        const bool silent = std::all_of(track.begin() + static_cast<std::ptrdiff_t>(start),
                                        track.begin() + static_cast<std::ptrdiff_t>(start + length),
                                        [](int16_t s) { return s == 0; });
        if (silent) {
            heardSamples += length;
            continue;
        }
        if (found[block] == kNotHeard) {
            continue;
        }
        heardSamples += length;
        heardUpTo = start + length;
        if (firstHeard == track.size()) {
            // Back from the block to the first sample heard.
            size_t first = start;
            size_t where = found[block];
            while (first > 0 && where > 0 && heard[where - 1] == track[first - 1]) {
                --first;
                --where;
            }
            firstHeard = first;
        }
    }
    figures.heardPercent =
        100.0 * static_cast<double>(heardSamples) / static_cast<double>(track.size());
    const size_t cut = firstHeard > firstSound ? firstHeard - firstSound : 0;
    figures.cutStartMs = 1000.0 * static_cast<double>(cut) / kMovieSoundRate;
    const size_t cutEnd = lastSound > heardUpTo ? lastSound - heardUpTo : 0;
    figures.cutEndMs = 1000.0 * static_cast<double>(cutEnd) / kMovieSoundRate;
    return figures;
}

// A frame the picture showed: when, and its time in the clip.
struct ShownFrame {
    SoundClock::time_point at;
    int64_t clipMs = 0;
};

// The picture against the sound: for each frame shown while the track played, from the moment
// its start was heard on, the moment it was shown less the moment the track at its time was
// heard (positive: the picture late); the same for the first frame shown, whenever it was
// shown (a picture held until its sound plays shows it before); when the first frame was shown
// and when the track's start was heard (its first sound less its own time), from the play's
// start.
struct SyncFigures {
    std::vector<double> offsetsMs;
    double firstFrameMs = 0;
    double firstShownMs = 0;
    double soundStartMs = 0;
    bool heard = false;
    bool framed = false;
};

inline SyncFigures CompareSync(const std::vector<int16_t> &track, const std::vector<int16_t> &heard,
                               const HeardTimeline &timeline, const std::vector<ShownFrame> &frames,
                               SoundClock::time_point start) {
    SyncFigures figures;
    const std::vector<size_t> found = FindHeardBlocks(track, heard);
    if (timeline.marks.empty() ||
        std::all_of(found.begin(), found.end(), [](size_t f) { return f == kNotHeard; })) {
        return figures;
    }
    figures.heard = true;
    const auto ms = [](SoundClock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    // When the track's sample was heard, from the nearest block heard at or before it (else after).
    const auto heardAt = [&](size_t sample) {
        const size_t block = std::min(sample / kHeardBlock, found.size() - 1);
        size_t near = block;
        while (near > 0 && found[near] == kNotHeard) {
            --near;
        }
        while (near < found.size() && found[near] == kNotHeard) {
            ++near;
        }
        const double past = static_cast<double>(sample) - static_cast<double>(near * kHeardBlock);
        return timeline.At(found[near]) +
               std::chrono::duration_cast<SoundClock::duration>(
                   std::chrono::duration<double, std::milli>(1000.0 * past / kMovieSoundRate));
    };
    const SoundClock::time_point soundStart = heardAt(0);
    figures.soundStartMs = ms(soundStart - start);
    for (const ShownFrame &frame : frames) {
        const size_t sample = static_cast<size_t>(frame.clipMs) * kMovieSoundRate / 1000;
        if (frame.clipMs < 0 || sample >= track.size()) {
            continue;
        }
        const double offset = ms(frame.at - heardAt(sample));
        if (!figures.framed) {
            figures.framed = true;
            figures.firstFrameMs = offset;
            figures.firstShownMs = ms(frame.at - start);
        }
        if (frame.at >= soundStart) {
            figures.offsetsMs.push_back(offset);
        }
    }
    return figures;
}

// SDL's disk driver, paced, writing to `file` while it lives; the driver before put back after.
class DiskAudioScope {
public:
    explicit DiskAudioScope(const std::string &file) {
        Keep("SDL_AUDIODRIVER", driver_);
        Keep("SDL_DISKAUDIOFILE", file_);
        Keep("SDL_DISKAUDIODELAY", delay_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        unsetenv("SDL_DISKAUDIODELAY");
    }
    ~DiskAudioScope() {
        Restore("SDL_AUDIODRIVER", driver_);
        Restore("SDL_DISKAUDIOFILE", file_);
        Restore("SDL_DISKAUDIODELAY", delay_);
    }
    DiskAudioScope(const DiskAudioScope &) = delete;
    DiskAudioScope &operator=(const DiskAudioScope &) = delete;

private:
    static void Keep(const char *name, std::string &into) {
        const char *value = std::getenv(name);
        into = value != nullptr ? std::string(1, '=') + value : std::string();
    }
    static void Restore(const char *name, const std::string &kept) {
        if (kept.empty()) {
            unsetenv(name);
        } else {
            setenv(name, kept.c_str() + 1, 1);
        }
    }
    std::string driver_;
    std::string file_;
    std::string delay_;
};

// What the disk driver wrote to `file`.
inline std::vector<int16_t> ReadCapture(const std::string &file) {
    // Read whole, not a character at a time: the tests' own code is not optimised.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string whole = text.str();
    return Samples16(std::vector<uint8_t>(whole.begin(), whole.end()));
}

// Plays the clip to its end (at most `maxMs`) on the output SDL's driver gives, polled every 10 ms
// as the loop does; false when it does not open or start. Each frame shown goes to `frames`, if
// given.
inline bool PlayToEnd(const std::string &clip, int32_t maxMs = 30000,
                      std::vector<ShownFrame> *frames = nullptr) {
    ZMoviePlayback playback;
    if (playback.Open(clip) != 0 || !playback.Start()) {
        return false;
    }
    std::unique_ptr<platform::MovieFile> movie = platform::MovieFile::Open(clip, nullptr);
    const int64_t frameMs = movie ? movie->GetFrameMs() : 0;
    int32_t shown = 0;
    for (int32_t waited = 0; playback.IsRunning() && waited < maxMs; waited += 10) {
        const timespec step{0, 10 * 1000 * 1000};
        nanosleep(&step, nullptr);
        playback.Fire();
        if (frames != nullptr && playback.GetFramesShown() != shown) {
            shown = playback.GetFramesShown();
            frames->push_back({SoundClock::now(), playback.GetLastFrameIndex() * frameMs});
        }
    }
    playback.Close();
    return true;
}

// Plays the clip to its end (at most `maxMs`) and answers what the disk driver heard.
inline std::vector<int16_t> PlayAndCapture(const std::string &clip, const std::string &file,
                                           int32_t maxMs = 30000,
                                           std::vector<ShownFrame> *frames = nullptr) {
    std::filesystem::remove(file);
    {
        DiskAudioScope disk(file);
        if (!PlayToEnd(clip, maxMs, frames)) {
            return {};
        }
    }
    return ReadCapture(file);
}

// A clip of `seconds` at `size` ("640x480") in MPEG-4 with a 22,050 Hz noise track (no stretch
// of it repeats another), made by the ffmpeg program; false when it cannot be made.
inline bool MakeMpeg4Clip(const std::string &path, const std::string &size, int seconds) {
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=" + size +
        ":rate=25 -f lavfi -i anoisesrc=color=pink:seed=7:sample_rate=22050:amplitude=0.5 -t " +
        std::to_string(seconds) + " -c:v mpeg4 -q:v 2 -c:a pcm_s16le -ac 1 '" + path +
        "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(path);
}

} // namespace testsupport
