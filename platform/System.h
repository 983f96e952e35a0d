#pragma once
// The machine probe: the facts the program asks about the computer it runs on, gathered in one
// place that tests replace.
//
// The program was written for a family of systems told apart by a version word (low byte the
// major version, second byte the minor, bit 31 set off the NT line). Linux answers as the NT
// line: the version word holds the kernel's major and minor numbers, and the build number is the
// kernel's patch number. A fake probe can answer as any other system, so every branch of the
// framework's tests stays reachable.
//
// Memory comes from /proc/meminfo, volumes from /proc/self/mounts and statvfs, the sound outputs
// from platform/Audio, the movie library's version from FFmpeg's libavformat and the screen from
// the current host (640 x 480 x 32 without one). Every figure is 64-bit: a modern machine's
// memory and disks overflow 32 bits. Unreadable or garbled files give zeros and no volumes,
// never an exception.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The system's own version record: valid when the system gave one. platformId is 0 on the
// 16-bit host's 32-bit layer, 1 on the consumer line and 2 on the NT line (Linux).
struct OsVersion {
    bool valid = false;
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    uint32_t platformId = 0;
};

// The seven memory figures, in bytes (load in percent).
struct MemoryStatus {
    uint64_t total = 0;         // physical + swap
    uint64_t available = 0;     // available physical + free swap
    uint64_t load = 0;          // percent of physical memory in use
    uint64_t totalPhysical = 0; // MemTotal
    uint64_t availPhysical = 0; // MemAvailable
    uint64_t totalPageFile = 0; // SwapTotal
    uint64_t availPageFile = 0; // SwapFree
};

// Drive types, with the system's numbers.
enum DriveType : int32_t {
    kDriveUnknown = 0,
    kDriveNoRootDir = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveRemote = 4,
    kDriveCdRom = 5,
    kDriveRamDisk = 6,
};

// One line of the mount table, its escapes undone.
struct MountEntry {
    std::string device;
    std::string mountPoint;
    std::string fileSystem;
};

// A mounted volume: what the program calls a drive.
struct Volume {
    std::string mountPoint;
    std::string device;
    std::string fileSystem;
    int32_t type = kDriveUnknown;
};

struct VolumeSpace {
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
};

// The sound outputs as far as the sound library answered in time.
struct SoundOutputs {
    // False when it did not (a sound server that stopped answering holds it up); the names are
    // then the last it gave, none before the first.
    bool answered = true;
    std::vector<std::string> names;
};

struct ScreenInfo {
    int32_t width = 640;
    int32_t height = 480;
    int32_t bitsPerPixel = 32;
};

class SystemProbe {
public:
    virtual ~SystemProbe() = default;

    // The version word: major | minor << 8 | (build & 0x7FFF) << 16 on the NT line.
    virtual uint32_t GetVersionWord() const;
    virtual OsVersion GetOsVersion() const;
    // 386, 486, 586 or 686. Every machine answers 586: a 32-bit program saw that on anything
    // after the Pentium, and the costlier effects are allowed exactly at 586.
    virtual int32_t GetProcessorClass() const { return 586; }
    // The processor's model name ("AMD Ryzen 5 5600X 6-Core Processor"); empty when the
    // system does not say.
    virtual std::string GetProcessorName() const;

    virtual MemoryStatus GetMemoryStatus() const;
    // The mounted volumes, pseudo file systems left out, in mount-point order.
    virtual std::vector<Volume> GetVolumes() const;
    // Free and total bytes of the file system that holds the folder (a mount point or any
    // folder below it); nothing when unknown.
    virtual std::optional<VolumeSpace> GetVolumeSpace(const std::string &mountPoint) const;
    // The volume that holds the current folder (the "current drive").
    virtual std::string GetCurrentVolume() const;

    // The sound outputs (the wave-out devices) and the sound library's version.
    virtual SoundOutputs GetSoundOutputs() const;
    virtual std::string GetSoundLibraryVersion() const;
    // The movie library's name and version ("libavformat 59.27.100"); empty without one.
    virtual std::string GetMovieLibraryVersion() const;

    virtual ScreenInfo GetScreen() const;

protected:
    // The text of a small system file; nothing when it can't be read.
    virtual std::optional<std::string> ReadText(const std::string &path) const;
    // The kernel's release ("6.1.0-18-amd64").
    virtual std::string KernelRelease() const;
    // Whether the block device (or the disk it is a partition of) is removable, by sysfs.
    virtual bool IsRemovableDevice(const std::string &device) const;
};

// The probe in use: the machine's own unless a test installed another.
const SystemProbe &GetSystemProbe();
// Installs a probe (null: the machine's own) and answers the previous one, null when it was the
// machine's. Every change bumps GetSystemProbeGeneration.
const SystemProbe *SetSystemProbe(const SystemProbe *probe);
uint32_t GetSystemProbeGeneration();

// The readers behind the machine's probe, for other inventories of the machine too.
//
// The text of a small system file (/proc and /sys report sizes of 0, so it is read until it
// ends, up to 4 MiB); nothing when it can't be read.
std::optional<std::string> ReadSystemFile(const std::string &path);
// Free and total bytes of the file system mounted at the folder; nothing when unknown or too
// large to count in bytes.
std::optional<VolumeSpace> ReadVolumeSpace(const std::string &mountPoint);
// Whether sysfs flags the block device named (sda, sdb1) removable: its own flag, else, for a
// partition, the flag of the disk that holds it. `readText` reads the flag files.
bool IsRemovableBlockDevice(
    const std::string &name,
    const std::function<std::optional<std::string>(const std::string &)> &readText);

// The parsers behind the machine's probe.
//
// A /proc/meminfo text; missing or garbled lines count as 0. Without MemAvailable (old kernels)
// available memory is MemFree + Buffers + Cached. Available never exceeds the total.
MemoryStatus ParseMeminfo(std::string_view text);
// A /proc/self/mounts text: lines of at least three fields, "\040"-style escapes undone.
std::vector<MountEntry> ParseMounts(std::string_view text);
// A mount-table field with its octal escapes (\040 blank, \011 tab, \012 newline, \134
// backslash) undone.
std::string UnescapeMountField(std::string_view field);
// The drive type of a file system; kDriveUnknown for a pseudo file system the program never
// shows. `removable` is the device's sysfs flag.
int32_t DriveTypeOf(const MountEntry &entry, bool removable);
// The first model name of a /proc/cpuinfo text ("model name", else "Processor" or "cpu
// model" as other architectures call it), blanks trimmed; empty when it has none.
std::string ParseCpuModelName(std::string_view text);
// Major, minor and patch numbers of a kernel release ("6.1.0-18-amd64" gives 6, 1, 0); false and
// zeros when it does not begin with a number.
bool ParseKernelRelease(std::string_view release, uint32_t *major, uint32_t *minor,
                        uint32_t *patch);

} // namespace platform
