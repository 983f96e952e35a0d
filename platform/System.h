#pragma once
// The platform probe: what the framework asks of the machine it runs on.
//
// The framework was written for a family of systems where one of them (a 16-bit host with a
// 32-bit layer) needed special care. Linux is never that one and always behaves like the
// full 32-bit system, so IsWin32s answers false and IsWindowsNT true; callers keep their tests
// and take the ordinary path.
//
// Free memory is what a new allocation could still get without the machine running out:
// the kernel's available memory plus the free swap, from /proc/meminfo, as a 64-bit byte count
// (a modern machine has more than a signed 32-bit figure can hold). Tests install a probe of
// their own so the memory budget sees whatever figure they choose.

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

class XSysInfo {
public:
    using FreeMemoryProbe = std::function<uint64_t()>;

    XSysInfo() = default;

    bool IsWin32s() const { return false; }
    bool IsWindowsNT() const { return true; }

    // Available memory plus free swap in bytes; 0 when the figure cannot be read.
    uint64_t GetFreeMemory() const;
    // The free-memory figure when it is above `bytes`, else 0.
    uint64_t HasFreeMemory(uint64_t bytes) const;

    // Replaces the probe GetFreeMemory asks (an empty probe restores /proc/meminfo) and answers
    // the previous one. For tests.
    static FreeMemoryProbe SetFreeMemoryProbe(FreeMemoryProbe probe);

    // The free-memory figure of a /proc/meminfo text: MemAvailable (or, on kernels without it,
    // MemFree + Buffers + Cached) plus SwapFree, in bytes; 0 when the text holds neither.
    static uint64_t ParseMeminfo(std::string_view text);
};

} // namespace platform
