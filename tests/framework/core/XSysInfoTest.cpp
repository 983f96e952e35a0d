/*
 * Checks the system information class against a scripted machine. A test fills a FakeSystemProbe,
 * installs it through a ScopedSystemProbe for the length of a scope, and then asks an XSysInfo for
 * texts, flags and figures. Memory, sound and video answers are read from the probe at each call,
 * so a test may alter the probe after the XSysInfo exists and expect the change to show. A few
 * tests at the end and the headless screen test install no fake, or let it go, and so depend on
 * the real machine.
 */
#include "framework/core/XSysInfo.h"

#include "framework/core/CDirectSoundDll.h"
#include "framework/core/CTovaneUTDLL.h"
#include "platform/Exceptions.h"
#include "platform/HeadlessHost.h"
#include "tests/support/FakeSystemProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::FakeSystemProbe;
using testsupport::ScopedSystemProbe;

constexpr uint64_t KB = 1024;
constexpr uint64_t GB = 1024ull * 1024 * 1024;

// Comparing std::string values makes the expectations look at the characters; two plain char
// pointers would be compared by address.
std::string S(const XString &text) {
    return text.CStr();
}

TEST(XSysInfoVersion, TextsAndTestsOfEachSystem) {
    // One row is one simulated system. The answer member is a plain function pointer, so the
    // lambdas in the table must stay without captures to convert to it.
    struct Case {
        const char *name;
        void (*answer)(FakeSystemProbe &);
        const char *versionText;
        const char *win32sText;
        bool nt, win95, win32s, win32;
        uint32_t build;
    };
    // The third part of a kernel release becomes the build number only when it is purely a number:
    // "6.1.55" gives build 55, while "6.1.0-18-amd64" gives build 0 and a text without a build
    // part.
    const Case cases[] = {
        {"Linux 6.1", [](FakeSystemProbe &p) { p.kernelRelease = "6.1.0-18-amd64"; }, "Linux v6.1",
         "Not applicable", true, false, false, true, 0},
        {"Linux 6.1.55", [](FakeSystemProbe &p) { p.kernelRelease = "6.1.55"; },
         "Linux v6.1, build #55", "Not applicable", true, false, false, true, 55},
        {"NT 4.0", [](FakeSystemProbe &p) { p.AnswerAsNT4(); }, "Linux v4.0, build #1381",
         "Not applicable", true, false, false, true, 1381},
        {"Windows 95", [](FakeSystemProbe &p) { p.AnswerAsWindows95(); }, "v4.0, build #950",
         "Not applicable", false, true, false, true, 950},
        {"Win32s on 3.1", [](FakeSystemProbe &p) { p.AnswerAsWin32s(true); }, "v3.10",
         "v1.30, build #166", false, false, true, false, 166},
        {"Win32s without a record", [](FakeSystemProbe &p) { p.AnswerAsWin32s(false); }, "v3.10",
         "Not detected", false, false, true, false, 0},
    };
    for (const Case &c : cases) {
        // Each row gets a fresh probe, so nothing set for one system leaks into the next. The
        // probe is filled and installed before the XSysInfo is made, because the version answers
        // belong to the probe in force at that time.
        FakeSystemProbe probe;
        c.answer(probe);
        const ScopedSystemProbe installed(probe);
        const XSysInfo sys;
        EXPECT_EQ(S(sys.GetWindowsVersionText()), c.versionText) << c.name;
        EXPECT_EQ(S(sys.GetWin32sText()), c.win32sText) << c.name;
        EXPECT_EQ(sys.IsWindowsNT(), c.nt) << c.name;
        EXPECT_EQ(sys.IsWindows95(), c.win95) << c.name;
        EXPECT_EQ(sys.IsWin32s(), c.win32s) << c.name;
        EXPECT_EQ(sys.IsWin32(), c.win32) << c.name;
        EXPECT_EQ(sys.GetBuildNumber(), c.build) << c.name;
    }
}

TEST(XSysInfoVersion, LinuxPassesTheStartUpFloorAndIsAPentium) {
    FakeSystemProbe probe;
    const ScopedSystemProbe installed(probe);
    const XSysInfo sys;
    // Major and minor are packed into one number so that a single comparison covers both: 6.1
    // gives 6 * 256 + 1 = 0x601, which is above 0x305, that is 3.5.
    EXPECT_GE(sys.GetMajorVersion() * 256 + sys.GetMinorVersion(), 0x305);
    EXPECT_TRUE(sys.IsPentium());
    EXPECT_EQ(S(sys.GetProcessorText()), "Pentium");

    // The last two rows fall outside the known classes, one below and one above, and both must
    // give "Unknown" rather than the nearest name.
    const std::pair<int32_t, const char *> classes[] = {{386, "386"},     {486, "486"},
                                                        {586, "Pentium"}, {686, "686"},
                                                        {0, "Unknown"},   {786, "Unknown"}};
    for (const auto &[processor, text] : classes) {
        // This probe is installed on top of the outer one for one pass, and the temporary XSysInfo
        // is made after it so that it sees the new processor class.
        FakeSystemProbe other;
        other.processorClass = processor;
        const ScopedSystemProbe again(other);
        EXPECT_EQ(S(XSysInfo().GetProcessorText()), text) << processor;
    }
}

class XSysInfoMachine : public ::testing::Test {
protected:
    void SetUp() override {
        // The figures are in kB and exceed 4 GB once turned into bytes, so a 32-bit step anywhere
        // in the sums would show as a wrong result.
        probe_.files["/proc/meminfo"] = "MemTotal:       16000000 kB\n"
                                        "MemAvailable:    4000000 kB\n"
                                        "SwapTotal:       6000000 kB\n"
                                        "SwapFree:        5000000 kB\n";
        // The mounts mix disks, two optical formats and a memory file system, so that each type
        // filter in the list test has something to keep and something to drop.
        probe_.files["/proc/self/mounts"] = "/dev/sda1 / ext4 rw 0 0\n"
                                            "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                                            "/dev/sr1 /media/dvd udf ro 0 0\n"
                                            "/dev/sdc1 /srv/big xfs rw 0 0\n"
                                            "tmpfs /tmp tmpfs rw 0 0\n";
        // The odd 7 and 3 bytes reveal any rounding to blocks or kilobytes on the way to the
        // caller.
        probe_.space["/"] = {5 * GB + 7, 100 * GB + 3};
        // Exactly 4 GB free has 32 zero low bits, so cutting it to 32 bits would report a full
        // disk.
        probe_.space["/srv/big"] = {0x100000000ull, 0x200000000ull};
        probe_.currentVolume = "/srv/big";
    }

    // The order of these two members matters: the probe must exist before it is installed, and
    // since members are destroyed in reverse order it is also uninstalled before it goes away.
    FakeSystemProbe probe_;
    ScopedSystemProbe installed_{probe_};
};

TEST_F(XSysInfoMachine, MemoryFiguresAreExactAbove4GB) {
    const XSysInfo sys;
    // Kind 0 is memory plus swap, 16000000 + 6000000 kB, and kind 1 is what is available of both,
    // 4000000 + 5000000 kB. Kind 2 is a percentage, not bytes: (16000000 - 4000000) / 16000000
    // gives 75. The remaining kinds are the four source figures in order.
    const uint64_t expected[] = {22000000 * KB, 9000000 * KB, 75,          16000000 * KB,
                                 4000000 * KB,  6000000 * KB, 5000000 * KB};
    for (int32_t kind = 0; kind < 7; ++kind) {
        EXPECT_EQ(sys.GetMemory(kind), expected[kind]) << kind;
    }
    // The valid kinds are 0 to 6; a kind just past either end gives zero instead of reading beyond
    // the table.
    EXPECT_EQ(sys.GetMemory(7), 0u);
    EXPECT_EQ(sys.GetMemory(-1), 0u);
    uint64_t load = 0, swap = 0;
    // Any output the caller does not want may be null. The two asked for here stand at places 3
    // and 7, matching kinds 2 and 6.
    sys.GetMemoryStatus(nullptr, nullptr, &load, nullptr, nullptr, nullptr, &swap);
    EXPECT_EQ(load, 75u);
    EXPECT_EQ(swap, 5000000 * KB);
    EXPECT_EQ(sys.GetAvailableMemory(), 9000000 * KB);
    // The limit is exclusive: one byte below the available amount returns the whole amount, and a
    // limit equal to it returns 0.
    EXPECT_EQ(sys.GetAvailableMemoryAbove(9000000 * KB - 1), 9000000 * KB);
    EXPECT_EQ(sys.GetAvailableMemoryAbove(9000000 * KB), 0u);

    // The same XSysInfo is asked again after the file changes, so these zeros also prove that
    // memory figures are not kept from the earlier calls.
    probe_.files["/proc/meminfo"] = "\x7f garbled \n";
    EXPECT_EQ(sys.GetMemory(XSysInfo::kTotal), 0u);
    probe_.files.erase("/proc/meminfo");
    EXPECT_EQ(sys.GetAvailableMemory(), 0u) << "unreadable: zeros, no throw";
}

TEST_F(XSysInfoMachine, DriveListsByTypeAndMatch) {
    struct Case {
        int32_t type, match;
        std::vector<std::string> expected;
    };
    // Match 0 with a type leaves that type out, and match 1 keeps nothing else; type 0 with match
    // 0 lists every mount. Type 5 covers both iso9660 and udf, and type 6 is the tmpfs mount. No
    // mount here has type 4, so that list stays empty.
    const Case cases[] = {
        {0, 0, {"/", "/media/cdrom", "/media/dvd", "/srv/big", "/tmp"}},
        {5, 0, {"/", "/srv/big", "/tmp"}},
        {5, 1, {"/media/cdrom", "/media/dvd"}},
        {6, 1, {"/tmp"}},
        {4, 1, {}},
    };
    for (const Case &c : cases) {
        std::vector<XString> list;
        // The return value only tells whether a mount was found, so it must be false for the empty
        // row.
        EXPECT_EQ(XSysInfo::ListDriveLetters(&list, c.type, c.match), !c.expected.empty());
        std::vector<std::string> got;
        for (const XString &mount : list) {
            got.push_back(S(mount));
        }
        EXPECT_EQ(got, c.expected) << c.type << "/" << c.match;
    }
    // The list is appended to, as the string was.
    std::vector<XString> list{XString("kept")};
    // One entry was there before and two optical mounts are added, which makes three.
    XSysInfo::ListDriveLetters(&list, 5, 1);
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(XSysInfoMachine, DiskSpaceAndDriveTypeTexts) {
    const XSysInfo sys;
    uint64_t freeBytes = 0, totalBytes = 0;
    // A failure here ends the test, since the figures compared next would otherwise be the initial
    // zeros.
    ASSERT_TRUE(sys.GetDiskSpace("/", &freeBytes, &totalBytes));
    EXPECT_EQ(freeBytes, 5 * GB + 7);
    EXPECT_EQ(totalBytes, 100 * GB + 3);
    // The current volume for an empty name; exactly 4 GB free stays 4 GB, not 0.
    ASSERT_TRUE(sys.GetDiskSpace("", &freeBytes, nullptr));
    EXPECT_EQ(freeBytes, 0x100000000ull);
    EXPECT_TRUE(sys.GetDiskSpace("/srv/big/", nullptr, nullptr)) << "a trailing separator";
    // This path is neither a mount nor listed with any space, so the query reports failure through
    // its return value.
    EXPECT_FALSE(sys.GetDiskSpace("/nowhere", &freeBytes, &totalBytes));

    const std::pair<const char *, const char *> texts[] = {
        {"/", "Fixed"}, {"/media/cdrom", "CD-ROM"}, {"/tmp", "RAM"}, {"/nowhere", "Invalid"}};
    for (const auto &[volume, text] : texts) {
        EXPECT_EQ(S(sys.GetDriveTypeText(volume, nullptr)), text) << volume;
    }
    // Starting at -1 shows that the call really wrote the type. A udf disc must count as type 5
    // just like iso9660.
    int32_t type = -1;
    sys.GetDriveTypeText("/media/dvd", &type);
    EXPECT_EQ(type, 5);
}

TEST_F(XSysInfoMachine, SoundAndVideoDevices) {
    const XSysInfo sys;
    // An id of -1 leaves the choice of output open, so it is usable exactly when there is at least
    // one output.
    EXPECT_FALSE(sys.IsWaveOutDeviceUsable(-1)) << "no output to choose";
    EXPECT_FALSE(sys.IsWaveOutDeviceUsable(0));
    EXPECT_EQ(S(sys.GetSoundDriverText()), "Unable to locate a device driver");

    probe_.soundOutputs = {"Built-in Audio", "USB Headset"};
    EXPECT_TRUE(sys.IsWaveOutDeviceUsable(-1));
    // With two outputs the valid ids are 0 and 1, so this is the highest one that may pass.
    EXPECT_TRUE(sys.IsWaveOutDeviceUsable(1));
    EXPECT_FALSE(sys.IsWaveOutDeviceUsable(2)) << "an id equal to the count";
    EXPECT_FALSE(sys.IsWaveOutDeviceUsable(-2));
    EXPECT_EQ(sys.GetWaveOutDeviceCount(), 2);
    EXPECT_EQ(S(sys.GetSoundDriverText()), "Built-in Audio v2.26");
    // A library held up by a server that does not answer: its last list counts, the text says.
    probe_.soundAnswered = false;
    EXPECT_EQ(sys.GetWaveOutDeviceCount(), 2);
    EXPECT_EQ(S(sys.GetSoundDriverText()), "Not answering");
    probe_.soundAnswered = true;

    EXPECT_FALSE(sys.CanPlayAviVideo());
    EXPECT_EQ(S(sys.GetVideoText()), "Not detected");
    probe_.movieVersion = "libavformat 59.27.100";
    EXPECT_TRUE(sys.CanPlayAviVideo());
    EXPECT_EQ(S(sys.GetVideoText()), "FFmpeg libavformat 59.27.100");

    EXPECT_FALSE(sys.IsDirectSoundUsable());
    // The constructor argument decides how a missing library is reported: with false the object is
    // made and merely cannot create anything, with true construction throws.
    EXPECT_FALSE(CDirectSoundDll(false).CanCreate());
    EXPECT_THROW(CDirectSoundDll(true), CNotSupportedException);
}

TEST_F(XSysInfoMachine, ScreenFromTheProbe) {
    // The third value is the colour depth in bits, which the size text leaves out and a separate
    // call returns.
    probe_.screen = {1920, 1080, 24};
    const XSysInfo sys;
    EXPECT_EQ(S(sys.GetScreenSizeText()), "1920 x 1080");
    EXPECT_EQ(sys.GetScreenBitsPerPixel(), 24);
}

TEST(XSysInfoScreen, TheHeadlessHostIs640x480x32) {
    // No fake probe is installed here, so the figures do not come from a scripted screen.
    platform::HeadlessHost host;
    const XSysInfo sys;
    EXPECT_EQ(S(sys.GetScreenSizeText()), "640 x 480");
    EXPECT_EQ(sys.GetScreenWidth(), 640);
    EXPECT_EQ(sys.GetScreenHeight(), 480);
    EXPECT_EQ(sys.GetScreenBitsPerPixel(), 32);
}

TEST(XSysInfoWin32s, EveryMemoryQueryWithoutTheUtilityLibraryShowsTheMessage) {
    platform::HeadlessHost host;
    FakeSystemProbe probe;
    probe.AnswerAsWin32s(true);
    // Memory figures are present on purpose: the zeros below come from the Win32s path and not
    // from an unreadable file.
    probe.files["/proc/meminfo"] = "MemTotal: 1000 kB\nMemAvailable: 900 kB\n";
    const ScopedSystemProbe installed(probe);
    const XSysInfo sys;
    EXPECT_EQ(sys.GetAvailableMemory(), 0u);
    EXPECT_EQ(sys.GetAvailableMemoryAbove(0), 0u);
    EXPECT_EQ(sys.GetAvailableMemory(), 0u);
    // Three queries give three boxes, so the message is repeated each time and not held back after
    // the first.
    ASSERT_EQ(host.GetMessageBoxes().size(), 3u);
    EXPECT_EQ(host.GetMessageBoxes()[0], "TvQtUT32.DLL Not available!");
    EXPECT_EQ(host.GetMessageBoxStyles()[0], platform::MB_OK);
    EXPECT_FALSE(CTovaneUTDLL(false).IsUsable());
    EXPECT_EQ(CTovaneUTDLL(false).GetWindowMem(), 0u) << "no entry point: not called";
}

TEST(XSysInfoSaved, TheMachineAnswersEveryQuestionWithoutThrowing) {
    // The real machine answers here. The test needs a Linux system with readable memory and mount
    // data and a movie library that can be found.
    const XSysInfo sys;
    EXPECT_TRUE(sys.IsWindowsNT());
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix and leaves the version number open.
    EXPECT_EQ(S(sys.GetWindowsVersionText()).rfind("Linux v", 0), 0u);
    EXPECT_EQ(S(sys.GetWin32sText()), "Not applicable");
    EXPECT_GT(sys.GetMemory(XSysInfo::kTotalPhysical), 0u);
    EXPECT_GT(sys.GetAvailableMemoryAbove(0), 0u);
    std::vector<XString> volumes;
    EXPECT_TRUE(XSysInfo::ListDriveLetters(&volumes, 0, 0));
    uint64_t freeBytes = 0, totalBytes = 0;
    EXPECT_TRUE(sys.GetDiskSpace("", &freeBytes, &totalBytes));
    EXPECT_GT(totalBytes, 0u);
    // Only a non-empty text is required, because a machine without sound output still answers with
    // a sentence.
    EXPECT_FALSE(sys.GetSoundDriverText().IsEmpty());
    EXPECT_TRUE(sys.CanPlayAviVideo()) << S(sys.GetVideoText());
    EXPECT_FALSE(sys.IsDirectSoundUsable());
}

TEST(XSysInfoSaved, AnotherProbeRefreshesTheSavedData) {
    FakeSystemProbe first;
    first.AnswerAsWindows95();
    {
        // The end of this block uninstalls the fake. An XSysInfo made afterwards must not go on
        // reporting what was gathered from it.
        const ScopedSystemProbe installed(first);
        EXPECT_TRUE(XSysInfo().IsWindows95());
    }
    EXPECT_TRUE(XSysInfo().IsWindowsNT()) << "the machine's own probe again";
}

} // namespace
