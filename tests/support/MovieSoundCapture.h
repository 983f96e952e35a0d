#pragma once
// A movie's sound as it is heard: the clip played by the player on the process clock, polled as
// the loop polls it, its output captured by SDL's disk driver (paced as a card plays), and the
// capture compared sample for sample with the clip's own track. For the tests and the benchmark
// of the movie sound; the caller's clock must be the steady one.

#include "framework/movie/ZMoviePlayback.h"
#include "platform/Movie.h"

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Compares the track with what was heard, block by block in order (a block of the track heard
// when its samples come, exactly, after the block heard before it). Silent blocks count as heard:
// nothing tells them from the output's own silence. The cut from the start is the track's sound
// (from its first non-silent sample) before the first sample heard; the cut from the end, its
// sound (to its last non-silent sample) after the last block heard.
inline HeardFigures CompareHeard(const std::vector<int16_t> &track,
                                 const std::vector<int16_t> &heard) {
    constexpr size_t kBlock = 64;
    HeardFigures figures;
    if (track.empty()) {
        figures.heardPercent = 100;
        return figures;
    }
    const auto silent = [](auto from, auto to) {
        return std::all_of(from, to, [](int16_t s) { return s == 0; });
    };
    const size_t firstSound = static_cast<size_t>(
        std::find_if(track.begin(), track.end(), [](int16_t s) { return s != 0; }) - track.begin());
    const size_t lastSound =
        static_cast<size_t>(track.rend() - std::find_if(track.rbegin(), track.rend(),
                                                        [](int16_t s) { return s != 0; }));
    size_t at = 0;
    size_t heardSamples = 0;
    size_t firstHeard = track.size();
    size_t heardUpTo = 0;
    for (size_t start = 0; start < track.size(); start += kBlock) {
        const auto from = track.begin() + static_cast<std::ptrdiff_t>(start);
        const auto to =
            track.begin() + static_cast<std::ptrdiff_t>(std::min(start + kBlock, track.size()));
        const size_t length = static_cast<size_t>(to - from);
        if (silent(from, to)) {
            heardSamples += length;
            continue;
        }
        auto found = heard.end();
        if (at + length <= heard.size() &&
            std::equal(from, to, heard.begin() + static_cast<std::ptrdiff_t>(at))) {
            found = heard.begin() + static_cast<std::ptrdiff_t>(at);
        } else {
            found =
                std::search(heard.begin() + static_cast<std::ptrdiff_t>(at), heard.end(), from, to);
        }
        if (found == heard.end()) {
            continue;
        }
        heardSamples += length;
        heardUpTo = start + length;
        size_t where = static_cast<size_t>(found - heard.begin());
        at = where + length;
        if (firstHeard == track.size()) {
            // Back from the block to the first sample heard.
            size_t first = start;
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
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return Samples16(bytes);
}

// Plays the clip to its end (at most `maxMs`) on the output SDL's driver gives, polled every 10 ms
// as the loop does; false when it does not open or start.
inline bool PlayToEnd(const std::string &clip, int32_t maxMs = 30000) {
    ZMoviePlayback playback;
    if (playback.Open(clip) != 0 || !playback.Start()) {
        return false;
    }
    for (int32_t waited = 0; playback.IsRunning() && waited < maxMs; waited += 10) {
        const timespec step{0, 10 * 1000 * 1000};
        nanosleep(&step, nullptr);
        playback.Fire();
    }
    playback.Close();
    return true;
}

// Plays the clip to its end (at most `maxMs`) and answers what the disk driver heard.
inline std::vector<int16_t> PlayAndCapture(const std::string &clip, const std::string &file,
                                           int32_t maxMs = 30000) {
    std::filesystem::remove(file);
    {
        DiskAudioScope disk(file);
        if (!PlayToEnd(clip, maxMs)) {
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
