#pragma once
// When a recording of what was played was heard: marks of (the moment, the samples heard before
// it), in order. A sample is heard at the last mark at or before it, plus its distance from that
// mark at the recording's rate.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

using SoundClock = std::chrono::steady_clock;

struct HeardTimeline {
    int32_t rate = 22050;
    std::vector<std::pair<SoundClock::time_point, size_t>> marks;

    SoundClock::time_point At(size_t sample) const {
        auto mark = std::upper_bound(marks.begin(), marks.end(), sample,
                                     [](size_t s, const auto &m) { return s < m.second; });
        if (mark != marks.begin()) {
            --mark;
        }
        const double seconds =
            (static_cast<double>(sample) - static_cast<double>(mark->second)) / rate;
        return mark->first + std::chrono::duration_cast<SoundClock::duration>(
                                 std::chrono::duration<double>(seconds));
    }
};

} // namespace testsupport
