#pragma once
// What the movie sound benchmarks report over their plays: each play's figures (how much of the
// clip's track was heard, and how much was missing from its start and its end) gathered into the
// least and the most of each, and the plays whose end was cut; and the picture against the sound
// (SyncTally).

#include "bench/SoundBenchTools.h"
#include "tests/support/MovieSoundCapture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace bench {

class HeardTally {
public:
    void Add(const testsupport::HeardFigures &figures) {
        heardMin_ = std::min(heardMin_, figures.heardPercent);
        heardMax_ = std::max(heardMax_, figures.heardPercent);
        cutMin_ = std::min(cutMin_, figures.cutStartMs);
        cutMax_ = std::max(cutMax_, figures.cutStartMs);
        cutEndMin_ = std::min(cutEndMin_, figures.cutEndMs);
        cutEndMax_ = std::max(cutEndMax_, figures.cutEndMs);
        cutEndPlays_ += figures.cutEndMs > 0 ? 1 : 0;
        ++plays_;
    }

    // The counters: plays, heard_pct_min / _max, cut_ms_min / _max (the start),
    // cut_end_ms_min / _max and cut_end_plays (the end), and track_ms.
    void Report(benchmark::State &state, size_t trackSamples) const {
        state.counters["plays"] = plays_;
        state.counters["heard_pct_min"] = heardMin_;
        state.counters["heard_pct_max"] = heardMax_;
        state.counters["cut_ms_min"] = cutMin_;
        state.counters["cut_ms_max"] = cutMax_;
        state.counters["cut_end_ms_min"] = cutEndMin_;
        state.counters["cut_end_ms_max"] = cutEndMax_;
        state.counters["cut_end_plays"] = cutEndPlays_;
        state.counters["track_ms"] =
            1000.0 * static_cast<double>(trackSamples) / testsupport::kMovieSoundRate;
    }

private:
    double heardMin_ = 100;
    double heardMax_ = 0;
    double cutMin_ = 1e9;
    double cutMax_ = 0;
    double cutEndMin_ = 1e9;
    double cutEndMax_ = 0;
    int cutEndPlays_ = 0;
    int plays_ = 0;
};

// The picture against the sound over the plays: each frame shown while the track played, from
// its start on, the moment it was shown less the moment its sound was heard; when the first frame
// was shown and when the track's start was heard, from the play's start (the output's late
// start); and how long each play lasted, also past the track and that late start.
class SyncTally {
public:
    void Add(const testsupport::SyncFigures &figures, double playMs, double trackMs) {
        playMs_.push_back(playMs);
        if (!figures.heard) {
            ++unheard_;
            return;
        }
        for (size_t i = 0; i < figures.offsetsMs.size(); ++i) {
            offsets_.push_back(std::abs(figures.offsetsMs[i]));
            signed_.push_back(figures.offsetsMs[i]);
        }
        if (figures.framed) {
            first_.push_back(figures.firstFrameMs);
            firstShown_.push_back(figures.firstShownMs);
        }
        soundStart_.push_back(figures.soundStartMs);
        over_.push_back(playMs - trackMs - std::max(0.0, figures.soundStartMs));
    }

    // The counters: sync_ms_median / _max (how far apart, either way), sync_signed_ms_median
    // (positive: the picture late), first_frame_ms_median / _max (the first frame against its
    // sound, signed), first_shown_ms_median / _max (the first frame from the play's start),
    // sound_start_ms_median / _max, play_ms_median / _max, play_over_ms_max and unheard_plays.
    void Report(benchmark::State &state) const {
        using soundbench::Max;
        using soundbench::Median;
        state.counters["sync_ms_median"] = Median(offsets_);
        state.counters["sync_ms_max"] = Max(offsets_);
        state.counters["sync_signed_ms_median"] = Median(signed_);
        state.counters["first_frame_ms_median"] = Median(first_);
        state.counters["first_frame_ms_max"] = Max(first_);
        state.counters["first_shown_ms_median"] = Median(firstShown_);
        state.counters["first_shown_ms_max"] = Max(firstShown_);
        state.counters["sound_start_ms_median"] = Median(soundStart_);
        state.counters["sound_start_ms_max"] = Max(soundStart_);
        state.counters["play_ms_median"] = Median(playMs_);
        state.counters["play_ms_max"] = Max(playMs_);
        state.counters["play_over_ms_max"] = Max(over_);
        state.counters["unheard_plays"] = unheard_;
    }

private:
    std::vector<double> offsets_;
    std::vector<double> signed_;
    std::vector<double> first_;
    std::vector<double> firstShown_;
    std::vector<double> soundStart_;
    std::vector<double> playMs_;
    std::vector<double> over_;
    int unheard_ = 0;
};

} // namespace bench
