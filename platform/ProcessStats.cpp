/*
 * Reads the process's own start time and peak memory from /proc and prints them once, at the first
 * paint. A file that cannot be opened gives 0 rather than an error. ReportFirstPaint sets a
 * process-wide flag that HasPainted reads, whether or not a report was asked for.
 */
#include "platform/ProcessStats.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace platform {

double SecondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name may hold spaces and parentheses: the fields follow the last ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // The state is field 3 and the start time field 22: 19 fields after the state.
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) {
            startTicks = std::strtoull(field.c_str(), nullptr, 10);
        }
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (startTicks == 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return 0;
    }
    // Both times count from boot. At 100 ticks a second, startTicks 123456 is 1234.56 s; with the
    // clock at 1236.00 the answer is 1.44.
    const double since = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
                         static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
    return since > 0 ? since : 0;
}

double PeakResidentMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // The kernel counts in units of 1024 bytes: 51200 gives 52.4 MB.
            return std::strtod(line.c_str() + 6, nullptr) * 1024.0 / 1e6;
        }
    }
    return 0;
}

namespace {

std::atomic<bool> gPainted{false};

} // namespace

bool HasPainted() {
    return gPainted.load();
}

void ReportFirstPaint() {
    // The exchange lets one caller through even when threads race.
    if (gPainted.exchange(true)) {
        return;
    }
    const char *mode = std::getenv("HARROW_FIRST_PAINT");
    if (mode == nullptr || *mode == '\0') {
        return;
    }
    std::fprintf(stderr, "first paint: %.3f s, peak RSS: %.1f MB\n", SecondsSinceProcessStart(),
                 PeakResidentMegabytes());
    if (std::strcmp(mode, "exit") == 0) {
        // _Exit runs no destructors or atexit handlers and may leave streams unflushed, so the
        // flush comes first.
        std::fflush(stderr);
        std::_Exit(0);
    }
}

} // namespace platform
