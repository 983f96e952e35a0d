#pragma once
// What the movie sound benchmarks report over their plays: each play's figures (how much of the
// clip's track was heard, and how much was missing from its start and its end) gathered into the
// least and the most of each, and the plays whose end was cut.

#include "tests/support/MovieSoundCapture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>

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

} // namespace bench
