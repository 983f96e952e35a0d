#pragma once
// Our operation and the references it is measured against, run in pairs in one benchmark on the
// same data, each timed on its own in the thread's CPU time (the machine may be shared: wall
// time counts what other processes take). The order inside a pair alternates, so neither side
// always runs with the caches the other left. The benchmark's time is ours (register it with
// UseManualTime); for each reference the counters give its median time ("<name>_us",
// microseconds) and the median of the paired ratios ours / reference ("x_<name>"), so one run
// shows every comparison without lining up separate benchmarks by hand.
//
// A slow reference (an O(n) one beside an O(log n) operation) may run only every `every`-th
// iteration; its ratios come from those iterations' pairs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Reference {
    std::string name;
    std::function<void()> run;
    int every = 1;
};

// The calling thread's CPU time, in seconds.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds `run` took on this thread's CPU (or on the clock given).
inline double TimeOnThread(const std::function<void()> &run,
                           const std::function<double()> &clock = ThreadSeconds) {
    const double start = clock();
    run();
    return clock() - start;
}

inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// `clock` measures both sides (by default the calling thread's CPU time; a benchmark of work
// spread over threads or processes gives its own); `untimed` runs before each pair, outside the
// timing (a pause that sets the pace of a stream).
inline void SideBySide(benchmark::State &state, const std::function<void()> &ours,
                       const std::vector<Reference> &references,
                       const std::function<double()> &clock = ThreadSeconds,
                       const std::function<void()> &untimed = {}) {
    std::vector<std::vector<double>> times(references.size());
    std::vector<std::vector<double>> ratios(references.size());
    int64_t iteration = 0;
    for (auto _ : state) {
        if (untimed) {
            untimed();
        }
        const bool oursFirst = iteration % 2 == 0;
        double oursSeconds = 0;
        if (oursFirst) {
            oursSeconds = TimeOnThread(ours, clock);
        }
        std::vector<double> pairSeconds(references.size(), -1.0);
        for (size_t i = 0; i < references.size(); ++i) {
            if (iteration % std::max(references[i].every, 1) == 0) {
                pairSeconds[i] = TimeOnThread(references[i].run, clock);
            }
        }
        if (!oursFirst) {
            oursSeconds = TimeOnThread(ours, clock);
        }
        for (size_t i = 0; i < references.size(); ++i) {
            if (pairSeconds[i] > 0) {
                times[i].push_back(pairSeconds[i]);
                ratios[i].push_back(oursSeconds / pairSeconds[i]);
            }
        }
        state.SetIterationTime(oursSeconds);
        ++iteration;
    }
    for (size_t i = 0; i < references.size(); ++i) {
        if (!ratios[i].empty()) {
            state.counters[references[i].name + "_us"] = Median(times[i]) * 1e6;
            state.counters["x_" + references[i].name] = Median(ratios[i]);
        }
    }
}

} // namespace bench
