#pragma once
// Our operation and the references it is measured against, run alternately in one benchmark on
// the same data, each timed on its own. The benchmark's time is ours (register it with
// UseManualTime); for each reference the counters give its time ("<name>_us", microseconds per
// iteration) and the ratio ours / reference ("x_<name>"), so one run shows every comparison
// without lining up separate benchmarks by hand. Alternating keeps both sides under the same
// cache and clock conditions.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Reference {
    std::string name;
    std::function<void()> run;
};

inline void SideBySide(benchmark::State &state, const std::function<void()> &ours,
                       const std::vector<Reference> &references) {
    using Clock = std::chrono::steady_clock;
    double oursTotal = 0;
    std::vector<double> totals(references.size(), 0.0);
    for (auto _ : state) {
        for (size_t i = 0; i < references.size(); ++i) {
            const auto start = Clock::now();
            references[i].run();
            totals[i] += std::chrono::duration<double>(Clock::now() - start).count();
        }
        const auto start = Clock::now();
        ours();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        oursTotal += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    for (size_t i = 0; i < references.size(); ++i) {
        if (iterations > 0 && totals[i] > 0) {
            state.counters[references[i].name + "_us"] = totals[i] / iterations * 1e6;
            state.counters["x_" + references[i].name] = oursTotal / totals[i];
        }
    }
}

} // namespace bench
