#include "platform/System.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace platform {

namespace {

std::mutex gProbeMutex;

XSysInfo::FreeMemoryProbe &Probe() {
    static XSysInfo::FreeMemoryProbe probe;
    return probe;
}

uint64_t ReadProcMeminfo() {
    std::ifstream in("/proc/meminfo", std::ios::binary);
    if (!in) {
        return 0;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return XSysInfo::ParseMeminfo(text);
}

// The value of one "Key:   1234 kB" line in bytes; found is set when the key is present.
uint64_t Field(std::string_view text, std::string_view key, bool &found) {
    found = false;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() <= key.size() || line.substr(0, key.size()) != key ||
            line[key.size()] != ':') {
            continue;
        }
        size_t pos = key.size() + 1;
        while (pos < line.size() && line[pos] == ' ') {
            ++pos;
        }
        uint64_t value = 0;
        const auto [ptr, ec] = std::from_chars(line.data() + pos, line.data() + line.size(), value);
        if (ec != std::errc()) {
            return 0;
        }
        const std::string_view unit = line.substr(ptr - line.data());
        const uint64_t scale = unit.find("kB") != std::string_view::npos ? 1024 : 1;
        if (value > UINT64_MAX / scale) {
            return 0;
        }
        found = true;
        return value * scale;
    }
    return 0;
}

} // namespace

uint64_t XSysInfo::ParseMeminfo(std::string_view text) {
    bool found = false;
    uint64_t available = Field(text, "MemAvailable", found);
    bool any = found;
    if (!found) {
        bool f1 = false, f2 = false, f3 = false;
        available =
            Field(text, "MemFree", f1) + Field(text, "Buffers", f2) + Field(text, "Cached", f3);
        any = f1;
    }
    const uint64_t swap = Field(text, "SwapFree", found);
    if (!any && !found) {
        return 0;
    }
    return available + swap;
}

uint64_t XSysInfo::GetFreeMemory() const {
    FreeMemoryProbe probe;
    {
        std::lock_guard<std::mutex> lock(gProbeMutex);
        probe = Probe();
    }
    return probe ? probe() : ReadProcMeminfo();
}

uint64_t XSysInfo::HasFreeMemory(uint64_t bytes) const {
    const uint64_t free = GetFreeMemory();
    return free > bytes ? free : 0;
}

XSysInfo::FreeMemoryProbe XSysInfo::SetFreeMemoryProbe(FreeMemoryProbe probe) {
    std::lock_guard<std::mutex> lock(gProbeMutex);
    FreeMemoryProbe previous = std::move(Probe());
    Probe() = std::move(probe);
    return previous;
}

} // namespace platform
