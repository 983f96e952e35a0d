#pragma once
// register's description of the purchaser's computer: the system, the processor class, the
// physical memory, the total size of the fixed disks and the screen resolution.
//
// The program's logic tells three families of systems apart by a version word (bit 31 set: not
// the NT family; low byte: the major version). Linux always answers as the NT family, major
// version 4, so every caller takes the modem path and never the 16-bit one.
//
// The figures come from /proc and statvfs through an InventorySource, so tests can hand in
// fixture texts and any disk size. Sizes are 64-bit throughout: a modern disk or memory does not
// fit in 32 bits. An unreadable /proc gives 0 and "Unknown", never an error.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where the inventory's facts come from. The default reads the running machine.
class InventorySource {
public:
    virtual ~InventorySource() = default;

    // The text of a small system file (/proc/cpuinfo, /proc/meminfo, /proc/self/mounts,
    // /etc/os-release); nothing when it can't be read.
    virtual std::optional<std::string> ReadText(const std::string &path) const;
    // The total bytes of the file system mounted at `mountPoint`; nothing when unknown.
    virtual std::optional<uint64_t> FileSystemBytes(const std::string &mountPoint) const;
    // The block device's own name with links resolved (/dev/mapper/x -> /dev/dm-0), so one
    // device mounted twice is counted once.
    virtual std::string CanonicalDevice(const std::string &device) const;
    // Whether the block device (or the disk it is a partition of) is removable.
    virtual bool IsRemovableDevice(const std::string &device) const;
    // The kernel's name and release, for a system without /etc/os-release.
    virtual std::string KernelName() const;
    // The primary screen's size in device pixels; nothing without a screen.
    virtual std::optional<std::pair<int, int>> ScreenSize() const;
};

class CSystemInventory {
public:
    // NT family, major version 4.
    static constexpr uint32_t kVersionWord = 0x00000004u;

    // Uses the running machine.
    CSystemInventory();
    // Uses `source`, which must outlive the inventory.
    explicit CSystemInventory(const InventorySource &source);

    // Records the version word once; later calls do nothing.
    static void Init();
    static uint32_t GetVersionWord();

    static bool IsWindowsNT(uint32_t versionWord) { return (versionWord & 0x80000000u) == 0; }
    static bool IsWindows3x(uint32_t versionWord) {
        return !IsWindowsNT(versionWord) && (versionWord & 0xFFu) < 4;
    }
    // The record's platform code: "4" on the NT family, "0" on another system of major version
    // 4 or more, "1" on the 3.x family.
    static std::string PlatformCode(uint32_t versionWord);

    // "386", "486", "Pentium" or "686" by the x86 processor family (6 and up is "686"); "Unknown"
    // for any other processor.
    std::string GetProcessorName() const;
    // The running system's name: /etc/os-release PRETTY_NAME, else the kernel's name.
    std::string GetOperatingSystemName() const;
    // "W x H" of the primary screen; "0 x 0" without one.
    std::string GetDisplayResolution() const;
    // By selector, in bytes: 0 physical + swap, 1 available physical + free swap, 2 memory load
    // (per cent in use), 3 physical, 4 available physical, 5 swap, 6 free swap; 0 for any other
    // selector or when /proc/meminfo can't be read.
    uint64_t GetMemoryValue(int selector) const;
    // The mount points of the fixed disks: one per non-removable block device, CD and DVD file
    // systems left out.
    std::vector<std::string> GetFixedDiskMounts() const;
    // The sum of the sizes of the fixed disks; a disk whose size can't be read adds nothing.
    uint64_t GetTotalFixedDiskBytes() const;

    // The program's megabytes (1,024,000 bytes, truncated) as decimal text.
    static std::string ToMegabytes(uint64_t bytes);

private:
    const InventorySource &source_;
};
