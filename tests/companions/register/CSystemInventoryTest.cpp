/*
 * Checks how the system inventory turns raw system texts into the values the registration reports:
 * memory, fixed disks, processor, system name, screen and version word. CSystemInventory takes its
 * facts through an InventorySource, and FixtureSource answers from maps that a test fills, so one
 * machine after another can be described without touching the real one. The inventory reads its
 * source again on later calls, which lets a test change a text and ask once more. The last two
 * tests use the source's own removable check and the running machine.
 */
#include "companions/register/CSystemInventory.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <map>
#include <set>

namespace {

// A machine made of fixture texts.
class FixtureSource : public InventorySource {
public:
    std::map<std::string, std::string> files;
    std::map<std::string, uint64_t> diskBytes;
    std::set<std::string> removable;
    std::map<std::string, std::string> links;
    std::optional<std::pair<int, int>> screen;

    std::optional<std::string> ReadText(const std::string &path) const override {
        const auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<uint64_t> FileSystemBytes(const std::string &mountPoint) const override {
        const auto it = diskBytes.find(mountPoint);
        return it == diskBytes.end() ? std::nullopt : std::optional<uint64_t>(it->second);
    }
    std::string CanonicalDevice(const std::string &device) const override {
        const auto it = links.find(device);
        return it == links.end() ? device : it->second;
    }
    bool IsRemovableDevice(const std::string &device) const override {
        return removable.count(device) != 0;
    }
    std::string KernelName() const override { return "Linux 6.1.0"; }
    std::optional<std::pair<int, int>> ScreenSize() const override { return screen; }
};

// Available memory is a quarter of the total, and swap is fixed at 2048 kB with 1024 kB free, so
// expected values follow from the total alone.
std::string Meminfo(uint64_t totalKb) {
    return "MemTotal:       " + std::to_string(totalKb) +
           " kB\nMemFree:          1000 kB\nMemAvailable:    " + std::to_string(totalKb / 4) +
           " kB\nSwapTotal:       2048 kB\nSwapFree:        1024 kB\n";
}

// A megabyte here is 1024000 bytes and the fraction is dropped. 16 MiB is 16777216 bytes, or
// 16.38, and gives "16"; 64 MiB is 67108864 bytes, or 65.54, and gives "65".
TEST(CSystemInventoryTest, MemoryIsReportedInTheProgramsMegabytes) {
    FixtureSource source;
    const CSystemInventory inventory(source);
    source.files["/proc/meminfo"] = Meminfo(16 * 1024);
    EXPECT_EQ(inventory.GetMemoryValue(3), 16u * 1024 * 1024);
    EXPECT_EQ(CSystemInventory::ToMegabytes(inventory.GetMemoryValue(3)), "16");
    source.files["/proc/meminfo"] = Meminfo(64 * 1024);
    EXPECT_EQ(CSystemInventory::ToMegabytes(inventory.GetMemoryValue(3)), "65");

    // The source still holds the 64 MiB text. Selectors 0 and 1 add swap: 64 + 2 MiB in total and
    // 16 + 1 MiB available. Selector 2 is the share in use as a percentage, (64 - 16) / 64 = 75.
    // Selectors outside 0 to 6 give 0.
    const uint64_t total = 64ull << 20, available = 16ull << 20;
    const uint64_t swapTotal = 2048 * 1024, swapFree = 1024 * 1024;
    const std::pair<int, uint64_t> selectors[] = {{0, total + swapTotal},
                                                  {1, available + swapFree},
                                                  {2, 75},
                                                  {3, total},
                                                  {4, available},
                                                  {5, swapTotal},
                                                  {6, swapFree},
                                                  {7, 0},
                                                  {-1, 0}};
    for (const auto &[selector, expected] : selectors) {
        EXPECT_EQ(inventory.GetMemoryValue(selector), expected) << "selector " << selector;
    }
}

TEST(CSystemInventoryTest, SixtyFourBitMemoryIsNotCutShort) {
    FixtureSource source;
    source.files["/proc/meminfo"] = Meminfo(64ull * 1024 * 1024); // 64 GiB
    // 64 GiB is 2 to the power 36, which does not fit in 32 bits, so a narrower step in the
    // conversion from kB would show up here.
    EXPECT_EQ(CSystemInventory(source).GetMemoryValue(3), 64ull << 30);
}

// A device counts at its first mount: /srv/bind repeats sda2, and /home/again is dm-0, which
// /dev/mapper/home links to. proc, tmpfs, the sr discs, the removable sdb1 and the malformed line
// are left out. \040 in a mount point is an octal escape for a space and has to be decoded before
// the size is looked up.
TEST(CSystemInventoryTest, FixedDisksAreEachNonRemovableDeviceOnceCountedWhole) {
    FixtureSource source;
    source.files["/proc/self/mounts"] = "/dev/sda2 / ext4 rw,relatime 0 0\n"
                                        "proc /proc proc rw 0 0\n"
                                        "tmpfs /run tmpfs rw 0 0\n"
                                        "/dev/sda2 /srv/bind ext4 rw 0 0\n"
                                        "/dev/mapper/home /home ext4 rw 0 0\n"
                                        "/dev/dm-0 /home/again ext4 rw 0 0\n"
                                        "/dev/sr0 /media/cd iso9660 ro 0 0\n"
                                        "/dev/sr1 /media/dvd udf ro 0 0\n"
                                        "/dev/sdb1 /media/usb vfat rw 0 0\n"
                                        "/dev/sdc1 /mnt/My\\040Disk xfs rw 0 0\n"
                                        "/dev/sdd1 /mnt/unknown ext4 rw 0 0\n"
                                        "garbage\n";
    source.links["/dev/mapper/home"] = "/dev/dm-0";
    source.removable = {"/dev/sdb1"};
    // Skipped mounts have sizes too, so counting one by mistake changes the total. /mnt/unknown
    // has none: it is still listed as a mount but adds 0 bytes.
    source.diskBytes = {{"/", 6'000'000'000'000ull}, {"/srv/bind", 6'000'000'000'000ull},
                        {"/home", 5ull << 32},       {"/media/cd", 700'000'000},
                        {"/media/usb", 1ull << 34},  {"/mnt/My Disk", 1'000'000}};
    const CSystemInventory inventory(source);
    EXPECT_EQ(inventory.GetFixedDiskMounts(),
              (std::vector<std::string>{"/", "/home", "/mnt/My Disk", "/mnt/unknown"}));
    // The sum is 6021475836480 bytes, far beyond 32 bits, and comes to 5880347 megabytes of
    // 1024000 bytes.
    const uint64_t total = 6'000'000'000'000ull + (5ull << 32) + 1'000'000;
    EXPECT_EQ(inventory.GetTotalFixedDiskBytes(), total);
    EXPECT_EQ(CSystemInventory::ToMegabytes(total), std::to_string(total / 1024000));
}

// Families 3, 4 and 5 have their own names, and later ones such as 6 and 25 share "686". A lower
// family, one that is not a number, or a text with no family line gives "Unknown".
TEST(CSystemInventoryTest, ProcessorNameFollowsTheFamily) {
    const std::pair<const char *, const char *> cases[] = {
        {"processor\t: 0\ncpu family\t: 3\n", "386"},
        {"cpu family\t: 4\n", "486"},
        {"cpu family\t: 5\n", "Pentium"},
        {"vendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t: 1\n", "686"},
        {"cpu family\t: 25\n", "686"},
        {"cpu family\t: 2\n", "Unknown"},
        {"cpu family\t: x\n", "Unknown"},
        {"processor\t: 0\nCPU implementer\t: 0x41\n", "Unknown"},
        {"", "Unknown"}};
    for (const auto &[cpuinfo, name] : cases) {
        FixtureSource source;
        source.files["/proc/cpuinfo"] = cpuinfo;
        EXPECT_EQ(CSystemInventory(source).GetProcessorName(), name) << cpuinfo;
    }
}

TEST(CSystemInventoryTest, UnreadableProcGivesZeroAndUnknown) {
    const FixtureSource source;
    const CSystemInventory inventory(source);
    EXPECT_EQ(inventory.GetProcessorName(), "Unknown");
    EXPECT_EQ(inventory.GetMemoryValue(3), 0u);
    // The percentage must give 0 when the total is 0, not divide by it.
    EXPECT_EQ(inventory.GetMemoryValue(2), 0u);
    EXPECT_EQ(inventory.GetTotalFixedDiskBytes(), 0u);
    EXPECT_EQ(inventory.GetDisplayResolution(), "0 x 0");
    EXPECT_EQ(inventory.GetOperatingSystemName(), "Linux 6.1.0");
}

TEST(CSystemInventoryTest, SystemNameAndScreen) {
    FixtureSource source;
    // NAME comes before PRETTY_NAME on purpose: a search for the wrong key would return "Debian".
    // The quotes are not part of the result.
    source.files["/etc/os-release"] = "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                                      "(bookworm)\"\nID=debian\n";
    source.screen = std::make_pair(1920, 1080);
    const CSystemInventory inventory(source);
    EXPECT_EQ(inventory.GetOperatingSystemName(), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(inventory.GetDisplayResolution(), "1920 x 1080");
    source.files["/etc/os-release"] = "PRETTY_NAME=Plain\n";
    EXPECT_EQ(inventory.GetOperatingSystemName(), "Plain");
    // An empty name counts as none, so the kernel name is used.
    source.files["/etc/os-release"] = "PRETTY_NAME=\"\"\n";
    EXPECT_EQ(inventory.GetOperatingSystemName(), "Linux 6.1.0");
}

// The low byte of the version word is the major version, and a clear top bit marks NT. With the
// top bit set, major 4 gives code "0" whatever the minor byte holds, as 0x80000A04 shows, and
// major 3 gives "1". Init is called twice because a repeated call must do no harm.
TEST(CSystemInventoryTest, VersionWordTakesTheModemPath) {
    CSystemInventory::Init();
    CSystemInventory::Init();
    const uint32_t version = CSystemInventory::GetVersionWord();
    EXPECT_TRUE(CSystemInventory::IsWindowsNT(version));
    EXPECT_FALSE(CSystemInventory::IsWindows3x(version));
    EXPECT_EQ(version & 0xFFu, 4u);
    EXPECT_EQ(CSystemInventory::PlatformCode(version), "4");
    EXPECT_EQ(CSystemInventory::PlatformCode(0x80000004u), "0");
    EXPECT_EQ(CSystemInventory::PlatformCode(0x80000A04u), "0");
    EXPECT_EQ(CSystemInventory::PlatformCode(0x80000003u), "1");
    EXPECT_TRUE(CSystemInventory::IsWindows3x(0x80000003u));
}

TEST(CSystemInventoryTest, TheSysfsRemovableFlagIsReadWithItsLineEnd) {
    // Only the files are faked: the source's own removable test reads them.
    class SysfsSource : public InventorySource {
    public:
        std::optional<std::string> ReadText(const std::string &path) const override {
            if (path == "/sys/class/block/sdz/removable") {
                // The line end is part of the text, so a comparison of the whole text with "1"
                // would fail.
                return std::string("1\n");
            }
            if (path == "/sys/class/block/sdy/removable") {
                return std::string("0\n");
            }
            return std::nullopt;
        }
    };
    const SysfsSource source;
    EXPECT_TRUE(source.IsRemovableDevice("/dev/sdz"));
    EXPECT_FALSE(source.IsRemovableDevice("/dev/sdy"));
}

// Built without a source, the inventory reads the real machine, so the checks ask for plausible
// values and not exact ones.
TEST(CSystemInventoryTest, TheRunningMachineAnswersWithoutFailing) {
    const CSystemInventory inventory;
    EXPECT_FALSE(inventory.GetProcessorName().empty());
    EXPECT_FALSE(inventory.GetOperatingSystemName().empty());
    EXPECT_GT(inventory.GetMemoryValue(3), 0u);
    // The wizard's tests in this program make an application, and with it a screen.
    if (QGuiApplication::instance() == nullptr) {
        EXPECT_EQ(inventory.GetDisplayResolution(), "0 x 0") << "no screen without an application";
    } else {
        EXPECT_NE(inventory.GetDisplayResolution(), "0 x 0");
    }
}

} // namespace
