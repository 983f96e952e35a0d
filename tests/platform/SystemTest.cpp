/*
 * Checks how system facts are worked out from text: memory figures from meminfo, typed volumes
 * from the mount table, and version numbers from a kernel release string. The parsers are called
 * directly where they can be; volumes and the version word go through a FakeSystemProbe, whose
 * file contents and release string are set by the test. Damaged input has to end in zeros, an
 * empty list or a false answer. The last test asks the real probe, where mostly ranges and
 * relations can be checked because the figures differ between machines.
 */
#include "platform/System.h"

#include "tests/support/FakeSystemProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::MemoryStatus;
using platform::Volume;
using testsupport::FakeSystemProbe;

// The kB in meminfo means 1024 bytes. The 64-bit type matters: 16000000 * 1024 is 16384000000,
// which does not fit in 32 bits.
constexpr uint64_t KB = 1024;

TEST(SystemProbeMemory, MeminfoGivesTheSevenFiguresExactAbove4GB) {
    const MemoryStatus status = platform::ParseMeminfo("MemTotal:       16000000 kB\n"
                                                       "MemFree:         1000000 kB\n"
                                                       "MemAvailable:   12000000 kB\n"
                                                       "Cached:          3000000 kB\n"
                                                       "SwapTotal:       8000000 kB\n"
                                                       "SwapFree:        6000000 kB\n");
    EXPECT_EQ(status.totalPhysical, 16000000 * KB);
    // MemAvailable is taken even though MemFree is present and much lower.
    EXPECT_EQ(status.availPhysical, 12000000 * KB);
    EXPECT_EQ(status.totalPageFile, 8000000 * KB);
    EXPECT_EQ(status.availPageFile, 6000000 * KB);
    // The totals add swap to physical memory: 16000000 + 8000000 and 12000000 + 6000000 kB. The
    // load is then 100 - 18000000 x 100 / 24000000 = 25.
    EXPECT_EQ(status.total, 24000000 * KB);
    EXPECT_EQ(status.available, 18000000 * KB);
    EXPECT_EQ(status.load, 25u) << "100 - available x 100 / total";
}

TEST(SystemProbeMemory, OldKernelsAndDamagedTexts) {
    // Without MemAvailable: free + buffers + cached.
    const MemoryStatus old = platform::ParseMeminfo(
        "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\n");
    // 100 + 50 + 250 = 400 kB available out of 1000, so the load is 100 - 40 = 60.
    EXPECT_EQ(old.availPhysical, 400 * KB);
    EXPECT_EQ(old.load, 60u);
    EXPECT_EQ(old.total, 1000 * KB) << "no swap lines: no swap";

    // Covers an empty text, stray bytes, a word or a negative number as the value, a longer key
    // that merely begins with MemTotal, and a key with no value. With a total of zero the load
    // must come out as 0 and not as a division by zero.
    for (const char *damaged : {"", "garbage\n\n\x01\xff", "MemTotal: lots kB\nSwapFree: -3 kB\n",
                                "MemTotalX: 5 kB\n", "MemTotal:"}) {
        const MemoryStatus status = platform::ParseMeminfo(damaged);
        EXPECT_EQ(status.total, 0u) << damaged;
        EXPECT_EQ(status.available, 0u) << damaged;
        EXPECT_EQ(status.load, 0u) << damaged;
    }
    // An available figure above the total (a damaged line) is capped, so the load stays 0..100.
    const MemoryStatus capped = platform::ParseMeminfo("MemTotal: 10 kB\nMemAvailable: 99 kB\n");
    EXPECT_EQ(capped.availPhysical, 10 * KB);
    EXPECT_EQ(capped.load, 0u);
}

TEST(SystemProbeVolumes, MountTableGivesTypedVolumesInMountPointOrder) {
    FakeSystemProbe probe;
    // The kernel's own mounts (proc, sysfs, cgroup2, devpts) and the malformed line must drop out.
    // The rest come back sorted by mount point, one volume for each, with \040 turned into a
    // space.
    probe.files["/proc/self/mounts"] =
        "/dev/sda2 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "/dev/sr0 /media/My\\040Disc iso9660 ro 0 0\n"
        "server:/export /mnt/share nfs4 rw 0 0\n"
        "//nas/kids /mnt/kids cifs rw 0 0\n"
        "/dev/sdb1 /media/stick vfat rw 0 0\n"
        "/dev/loop0 /snap/core squashfs ro 0 0\n"
        "/dev/sda3 /home ext4 rw 0 0\n"
        "tmpfs /home tmpfs rw 0 0\n" // mounted over: the last mount shows
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
        "not a line\n"
        "devpts /dev/pts devpts rw 0 0\n";
    // The flag decides between fixed and removable for block devices: sdb1 has 1 and becomes
    // removable, sda2 has 0. There is no such file for loop0, and /snap/core still counts as
    // fixed.
    probe.files["/sys/class/block/sdb1/removable"] = "1\n";
    probe.files["/sys/class/block/sda2/removable"] = "0\n";

    struct Expected {
        const char *mountPoint;
        int32_t type;
    };
    const Expected expected[] = {
        {"/", platform::kDriveFixed},
        {"/home", platform::kDriveRamDisk},
        {"/media/My Disc", platform::kDriveCdRom},
        {"/media/stick", platform::kDriveRemovable},
        {"/mnt/kids", platform::kDriveRemote},
        {"/mnt/share", platform::kDriveRemote},
        {"/run", platform::kDriveRamDisk},
        {"/snap/core", platform::kDriveFixed},
    };
    const std::vector<Volume> volumes = probe.GetVolumes();
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(volumes.size(), std::size(expected));
    for (size_t i = 0; i < volumes.size(); ++i) {
        EXPECT_EQ(volumes[i].mountPoint, expected[i].mountPoint) << i;
        EXPECT_EQ(volumes[i].type, expected[i].type) << volumes[i].mountPoint;
    }
}

TEST(SystemProbeVolumes, UnreadableOrGarbledTablesGiveNoVolumes) {
    FakeSystemProbe probe;
    EXPECT_TRUE(probe.GetVolumes().empty()) << "unreadable";
    for (const char *garbled : {"", "\n\n", "one two\n", "x y z\n", "\x01\x02 \xff\xfe ext4\n"}) {
        probe.files["/proc/self/mounts"] = garbled;
        EXPECT_TRUE(probe.GetVolumes().empty()) << garbled;
    }
}

TEST(SystemProbeVolumes, MountFieldEscapes) {
    // The three escapes are octal character codes: 040 is a space, 011 a tab and 134 the backslash
    // itself.
    EXPECT_EQ(platform::UnescapeMountField("/a\\040b\\011c\\134d"), "/a b\tc\\d");
    // Escapes cut short or not octal stay as written.
    EXPECT_EQ(platform::UnescapeMountField("/x\\04"), "/x\\04");
    EXPECT_EQ(platform::UnescapeMountField("/x\\089"), "/x\\089");
    EXPECT_EQ(platform::UnescapeMountField("/x\\"), "/x\\");
}

TEST(SystemProbeVersion, KernelReleases) {
    struct Case {
        const char *release;
        bool ok;
        uint32_t major, minor, patch;
    };
    // A missing patch counts as 0, a fourth number is ignored, and text after the numbers does no
    // harm. A release that does not start with a number fails.
    const Case cases[] = {
        {"6.1.0-18-amd64", true, 6, 1, 0},
        {"5.15.133.1-microsoft", true, 5, 15, 133},
        {"6.8", true, 6, 8, 0},
        {"4.19.0+", true, 4, 19, 0},
        {"", false, 0, 0, 0},
        {"linux", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // The 99s show that the outputs are written in each case: a failed parse must set all
        // three to 0, not leave them as they were.
        uint32_t major = 99, minor = 99, patch = 99;
        EXPECT_EQ(platform::ParseKernelRelease(c.release, &major, &minor, &patch), c.ok)
            << c.release;
        EXPECT_EQ(major, c.major) << c.release;
        EXPECT_EQ(minor, c.minor) << c.release;
        EXPECT_EQ(patch, c.patch) << c.release;
    }
    // The NT line's word: major, minor, then the build; 6.1 passes the 3.51 floor.
    FakeSystemProbe probe;
    probe.kernelRelease = "6.1.55-arch";
    // The major version sits in the low byte, the minor in the next and the build in the high
    // word: 6, 1 and 55 (0x37) give 0x00370106.
    EXPECT_EQ(probe.GetVersionWord(), 0x00370106u);
    const platform::OsVersion version = probe.GetOsVersion();
    EXPECT_TRUE(version.valid);
    EXPECT_EQ(version.platformId, 2u);
    EXPECT_EQ(version.build, 55u);
}

TEST(SystemProbeMachine, TheMachinesProbeAnswersWithoutThrowing) {
    const platform::SystemProbe &probe = platform::GetSystemProbe();
    const platform::OsVersion version = probe.GetOsVersion();
    EXPECT_TRUE(version.valid);
    EXPECT_GE(version.major, 3u);
    EXPECT_EQ(probe.GetVersionWord() & 0x80000000u, 0u) << "the NT line";
    EXPECT_EQ(probe.GetProcessorClass(), 586);
    const MemoryStatus memory = probe.GetMemoryStatus();
    EXPECT_GT(memory.totalPhysical, 0u);
    EXPECT_LE(memory.load, 100u);
    const std::vector<Volume> volumes = probe.GetVolumes();
    ASSERT_FALSE(volumes.empty());
    const std::optional<platform::VolumeSpace> space =
        probe.GetVolumeSpace(probe.GetCurrentVolume());
    // The optional must hold a value before it is dereferenced below, so this stops the test
    // instead of just noting a failure.
    ASSERT_TRUE(space.has_value());
    EXPECT_LE(space->freeBytes, space->totalBytes);
    EXPECT_FALSE(probe.GetVolumeSpace("/no/such/mount").has_value());
    EXPECT_NO_THROW(probe.GetSoundOutputs());
    EXPECT_FALSE(probe.GetSoundLibraryVersion().empty());
    // Searching backwards from position 0 can match at the very start only, so this tests for a
    // prefix whatever version follows it.
    EXPECT_EQ(probe.GetMovieLibraryVersion().rfind("libavformat ", 0), 0u);
    const platform::ScreenInfo screen = probe.GetScreen();
    EXPECT_EQ(screen.width, 640) << "no host: no screen";
    EXPECT_EQ(screen.height, 480);
    EXPECT_EQ(screen.bitsPerPixel, 32);
}

} // namespace
