#include "platform/System.h"

#include <gtest/gtest.h>

namespace {

using platform::XSysInfo;

TEST(XSysInfo, LinuxIsTheFullSystem) {
    XSysInfo info;
    EXPECT_FALSE(info.IsWin32s());
    EXPECT_TRUE(info.IsWindowsNT());
}

TEST(XSysInfo, ParsesAvailableMemoryPlusFreeSwapAs64Bits) {
    const char *modern = "MemTotal:       32768000 kB\n"
                         "MemFree:         1000000 kB\n"
                         "MemAvailable:   16000000 kB\n"
                         "Buffers:           20000 kB\n"
                         "Cached:           300000 kB\n"
                         "SwapTotal:       2097148 kB\n"
                         "SwapFree:        2000000 kB\n";
    EXPECT_EQ(XSysInfo::ParseMeminfo(modern), (16000000ull + 2000000ull) * 1024);
    EXPECT_GT(XSysInfo::ParseMeminfo(modern), 0x7FFFFFFFull) << "beyond a signed 32-bit figure";

    const char *old = "MemFree: 1000 kB\nBuffers: 200 kB\nCached: 30 kB\nSwapFree: 4 kB\n";
    EXPECT_EQ(XSysInfo::ParseMeminfo(old), 1234ull * 1024);

    EXPECT_EQ(XSysInfo::ParseMeminfo(""), 0u);
    EXPECT_EQ(XSysInfo::ParseMeminfo("MemAvailable: lots kB\n"), 0u);
    EXPECT_EQ(XSysInfo::ParseMeminfo("MemAvailableX: 5 kB\n"), 0u) << "whole key names only";
}

TEST(XSysInfo, AnInstalledProbeDecidesTheFigure) {
    uint64_t figure = 12345;
    auto previous = XSysInfo::SetFreeMemoryProbe([&figure] { return figure; });
    XSysInfo info;
    EXPECT_EQ(info.GetFreeMemory(), 12345u);
    EXPECT_EQ(info.HasFreeMemory(12344), 12345u);
    EXPECT_EQ(info.HasFreeMemory(12345), 0u);
    figure = 5000000000ull;
    EXPECT_EQ(info.GetFreeMemory(), 5000000000ull);
    XSysInfo::SetFreeMemoryProbe(previous);
    EXPECT_GT(info.GetFreeMemory(), 0u) << "this machine's /proc/meminfo";
}

} // namespace
