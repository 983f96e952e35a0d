/*
 * Answers questions about the machine (kernel version, processor, memory, mounted volumes, sound,
 * screen) from /proc, /sys, system calls and the platform's own audio, movie and host layers.
 * SystemProbe's methods fetch the raw text and hand it to free parsers, which touch no files and
 * so can be fed any text. GetSystemProbe gives the probe in force: the one put in by
 * SetSystemProbe, else a shared default. Each replacement also raises a generation count, by which
 * a caller can tell that answers it kept are out of date.
 */
#include "platform/System.h"

#include "platform/AsciiText.h"
#include "platform/Audio.h"
#include "platform/Host.h"
#include "platform/Movie.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/statvfs.h>
#include <sys/utsname.h>

namespace platform {

namespace {

constexpr size_t kMaxSystemFileBytes = 4u * 1024u * 1024u;

std::atomic<const SystemProbe *> gProbe{nullptr};
// Starts at 1, so a caller that remembers 0 sees a difference on its first look.
std::atomic<uint32_t> gGeneration{1};

const SystemProbe &MachineProbe() {
    // Made at the first call, which the language keeps safe between threads, and shared from then
    // on.
    static const SystemProbe probe;
    return probe;
}

// Calls visit for each line without its newline. Empty lines in the middle are visited, but a
// final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b". The views point into text
// and live no longer than it does.
template <typename Visit> void EachLine(std::string_view text, Visit visit) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        visit(text.substr(at, end - at));
        at = end + 1;
    }
}

// The value of one "Key:   1234 kB" line in bytes; nothing when absent or garbled.
std::optional<uint64_t> MeminfoField(std::string_view text, std::string_view key) {
    std::optional<uint64_t> found;
    EachLine(text, [&](std::string_view line) {
        // The colon must follow the key at once, so "Cached" matches neither "SwapCached:" nor a
        // longer name that begins with it. The first line that parses wins; a garbled one leaves
        // found unset, so a later line can still serve.
        if (found || line.size() <= key.size() || line.substr(0, key.size()) != key ||
            line[key.size()] != ':') {
            return;
        }
        const std::string_view rest = TrimLineBlanks(line.substr(key.size() + 1));
        uint64_t value = 0;
        const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (ec != std::errc() || ptr == rest.data()) {
            return;
        }
        const std::string_view unit =
            TrimLineBlanks(rest.substr(static_cast<size_t>(ptr - rest.data())));
        // "1234 kB" gives 1234 x 1024 = 1263616. Any other unit, or none, leaves the number as
        // plain bytes.
        const uint64_t scale = unit == "kB" ? 1024 : 1;
        if (value > UINT64_MAX / scale) {
            return;
        }
        found = value * scale;
    });
    return found;
}

// Stops at the largest value instead of wrapping round to a small one.
uint64_t Sum(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

bool IsPseudoFileSystem(const std::string &type) {
    static const std::set<std::string> kPseudo = {
        "autofs",    "binfmt_misc", "bpf",      "cgroup",          "cgroup2",     "configfs",
        "debugfs",   "devpts",      "devtmpfs", "efivarfs",        "fusectl",     "hugetlbfs",
        "mqueue",    "nsfs",        "proc",     "pstore",          "rpc_pipefs",  "securityfs",
        "selinuxfs", "sysfs",       "tracefs",  "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs"};
    return kPseudo.count(type) != 0;
}

} // namespace

// ---- Parsers ---------------------------------------------------------------------------------

MemoryStatus ParseMeminfo(std::string_view text) {
    MemoryStatus status;
    status.totalPhysical = MeminfoField(text, "MemTotal").value_or(0);
    // Kernels before 3.14 don't report MemAvailable; free memory plus buffers and page cache
    // stands in as an estimate.
    std::optional<uint64_t> available = MeminfoField(text, "MemAvailable");
    if (!available) {
        available = Sum(Sum(MeminfoField(text, "MemFree").value_or(0),
                            MeminfoField(text, "Buffers").value_or(0)),
                        MeminfoField(text, "Cached").value_or(0));
    }
    // Keeps available within total, so the share below is at most 100 and the subtraction can't
    // wrap below zero.
    status.availPhysical = std::min(*available, status.totalPhysical);
    status.totalPageFile = MeminfoField(text, "SwapTotal").value_or(0);
    status.availPageFile =
        std::min(MeminfoField(text, "SwapFree").value_or(0), status.totalPageFile);
    status.total = Sum(status.totalPhysical, status.totalPageFile);
    status.available = Sum(status.availPhysical, status.availPageFile);
    if (status.totalPhysical != 0) {
        // 100 - available x 100 / total, in 128 bits so that no figure can overflow.
        const auto share =
            static_cast<unsigned __int128>(status.availPhysical) * 100u / status.totalPhysical;
        // The division rounds down, so the load rounds up: 1 of 3 parts available is a share of 33
        // and a load of 67. With a total of zero the load keeps its initial value.
        status.load = 100 - static_cast<uint64_t>(share);
    }
    return status;
}

// The kernel writes blanks and backslashes in mount fields as three octal digits: "\040" becomes 0
// x 64 + 4 x 8 + 0 = 32, a space. The first digit may be at most 3, since \377 (255) is the
// largest byte. A backslash without such digits after it is copied as it stands.
std::string UnescapeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos &&
                digits[0] <= '3') {
                out += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) |
                                         (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<MountEntry> ParseMounts(std::string_view text) {
    std::vector<MountEntry> entries;
    EachLine(text, [&](std::string_view line) {
        std::istringstream fields{std::string(line)};
        std::string device, mountPoint, type;
        // Fields are split before they are unescaped; the other way round, a mount point with a
        // space in its name would break into two. Mounts without an absolute path are skipped.
        if (!(fields >> device >> mountPoint >> type) || mountPoint.empty() ||
            mountPoint[0] != '/') {
            return;
        }
        entries.push_back(
            {UnescapeMountField(device), UnescapeMountField(mountPoint), UnescapeMountField(type)});
    });
    return entries;
}

// The file system type decides first, and removable matters only when no type matched. A type not
// named in any list, such as ext4 or overlay, therefore counts as a fixed or removable disk.
int32_t DriveTypeOf(const MountEntry &entry, bool removable) {
    const std::string &type = entry.fileSystem;
    if (IsPseudoFileSystem(type)) {
        return kDriveUnknown;
    }
    if (type == "iso9660" || type == "udf") {
        return kDriveCdRom;
    }
    if (type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "smbfs" ||
        type == "sshfs" || type == "fuse.sshfs") {
        return kDriveRemote;
    }
    if (type == "tmpfs" || type == "ramfs") {
        return kDriveRamDisk;
    }
    return removable ? kDriveRemovable : kDriveFixed;
}

std::string ParseCpuModelName(std::string_view text) {
    // The keys are tried in order over the whole text, so "model name" wins even where a
    // "Processor" line stands above it. Case counts: the "processor : 0" lines that number the
    // cores don't match "Processor".
    for (const std::string_view wanted : {"model name", "Processor", "cpu model"}) {
        std::string_view found;
        EachLine(text, [&](std::string_view line) {
            const size_t colon = line.find(':');
            if (found.empty() && colon != std::string_view::npos &&
                TrimLineBlanks(line.substr(0, colon)) == wanted) {
                found = TrimLineBlanks(line.substr(colon + 1));
            }
        });
        if (!found.empty()) {
            return std::string(found);
        }
    }
    return {};
}

// Reads up to three numbers parted by dots and ignores what follows: "6.5.0-14-generic" gives 6,
// 5, 0 and "6.1-rc2" gives 6, 1, 0. Only a missing or oversized first number fails, and then all
// three outputs are zero.
bool ParseKernelRelease(std::string_view release, uint32_t *major, uint32_t *minor,
                        uint32_t *patch) {
    uint32_t parts[3] = {0, 0, 0};
    const char *at = release.data();
    const char *end = release.data() + release.size();
    for (int i = 0; i < 3; ++i) {
        const auto [ptr, ec] = std::from_chars(at, end, parts[i]);
        if (ec != std::errc() || ptr == at) {
            if (i == 0) {
                *major = *minor = *patch = 0;
                return false;
            }
            break;
        }
        at = ptr;
        if (at == end || *at != '.') {
            break;
        }
        ++at;
    }
    *major = parts[0];
    *minor = parts[1];
    *patch = parts[2];
    return true;
}

// ---- The machine's probe ---------------------------------------------------------------------

uint32_t SystemProbe::GetVersionWord() const {
    const OsVersion version = GetOsVersion();
    // Major sits in the low byte, minor in the next, build from bit 16: 6.5.3 gives 0x00030506.
    // Major and minor stop at 255 so that neither spills into its neighbour, and the build's mask
    // keeps bit 31 clear.
    return std::min<uint32_t>(version.major, 0xFF) | std::min<uint32_t>(version.minor, 0xFF) << 8 |
           (version.build & 0x7FFFu) << 16;
}

OsVersion SystemProbe::GetOsVersion() const {
    OsVersion version;
    version.platformId = 2;
    version.valid =
        ParseKernelRelease(KernelRelease(), &version.major, &version.minor, &version.build);
    return version;
}

std::string SystemProbe::GetProcessorName() const {
    const std::optional<std::string> text = ReadText("/proc/cpuinfo");
    return text ? ParseCpuModelName(*text) : std::string();
}

MemoryStatus SystemProbe::GetMemoryStatus() const {
    const std::optional<std::string> text = ReadText("/proc/meminfo");
    return text ? ParseMeminfo(*text) : MemoryStatus{};
}

std::vector<Volume> SystemProbe::GetVolumes() const {
    const std::optional<std::string> text = ReadText("/proc/self/mounts");
    if (!text) {
        return {};
    }
    // A mount point mounted over shows its last mount; the map keeps mount-point order.
    std::map<std::string, Volume> byMountPoint;
    for (const MountEntry &entry : ParseMounts(*text)) {
        // Typed as not removable at first; the device is looked up in sysfs only for entries that
        // come out as fixed, which spares network, optical and memory mounts the reads.
        const int32_t type = DriveTypeOf(entry, false);
        if (type == kDriveUnknown) {
            // A pseudo file system mounted on top hides the volume beneath, so the earlier entry
            // must go too.
            byMountPoint.erase(entry.mountPoint);
            continue;
        }
        Volume volume{entry.mountPoint, entry.device, entry.fileSystem, type};
        if (type == kDriveFixed && IsRemovableDevice(entry.device)) {
            volume.type = kDriveRemovable;
        }
        byMountPoint[entry.mountPoint] = std::move(volume);
    }
    std::vector<Volume> volumes;
    volumes.reserve(byMountPoint.size());
    for (auto &[mountPoint, volume] : byMountPoint) {
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

std::optional<VolumeSpace> SystemProbe::GetVolumeSpace(const std::string &mountPoint) const {
    return ReadVolumeSpace(mountPoint);
}

std::optional<VolumeSpace> ReadVolumeSpace(const std::string &mountPoint) {
    struct statvfs info {};
    if (mountPoint.empty() || ::statvfs(mountPoint.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // Block counts are in units of f_frsize; f_bsize is the fallback when that is zero.
    const uint64_t unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    const uint64_t blocks = info.f_blocks;
    // f_bavail leaves out the blocks reserved for the superuser, so this is what an ordinary
    // program can still use.
    const uint64_t freeBlocks = info.f_bavail;
    // Sizes that wouldn't fit 64 bits give no answer rather than a wrapped one.
    if (unit != 0 && (blocks > UINT64_MAX / unit || freeBlocks > UINT64_MAX / unit)) {
        return std::nullopt;
    }
    return VolumeSpace{freeBlocks * unit, blocks * unit};
}

std::string SystemProbe::GetCurrentVolume() const {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) {
        return "/";
    }
    std::string best = "/";
    for (const Volume &volume : GetVolumes()) {
        const std::string &point = volume.mountPoint;
        const std::string text = here.string();
        // The prefix must end at a path separator: with "/home" mounted, "/home/ann" lies under it
        // but "/home2" doesn't. "/" already ends in one, so it needs no such check. Among the
        // matches the longest wins, being the innermost mount.
        const bool under = text == point || (text.rfind(point, 0) == 0 &&
                                             (point == "/" || text[point.size()] == '/'));
        if (under && point.size() > best.size()) {
            best = point;
        }
    }
    return best;
}

SoundOutputs SystemProbe::GetSoundOutputs() const {
    SoundOutputs outputs;
    outputs.names = ListAudioOutputs(&outputs.answered);
    return outputs;
}

std::string SystemProbe::GetSoundLibraryVersion() const {
    return GetAudioLibraryVersion();
}

std::string SystemProbe::GetMovieLibraryVersion() const {
    return MovieFormatLibraryVersion();
}

ScreenInfo SystemProbe::GetScreen() const {
    ScreenInfo screen;
    // Without a host the screen keeps its initial values.
    if (const Host *host = GetHost(); host != nullptr) {
        host->GetScreenSize(&screen.width, &screen.height, &screen.bitsPerPixel);
    }
    return screen;
}

std::optional<std::string> SystemProbe::ReadText(const std::string &path) const {
    return ReadSystemFile(path);
}

std::optional<std::string> ReadSystemFile(const std::string &path) {
    // Files under /proc report a size of 0, so they are read until they end, up to a limit.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    // The limit is a multiple of the buffer, so full reads stop exactly at it, and a longer file
    // is cut there, not refused. The last, short read still counts its bytes; the one after it
    // gets none and ends the loop.
    while (bytes.size() < kMaxSystemFileBytes && in.read(buffer, sizeof buffer).gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::string SystemProbe::KernelRelease() const {
    struct utsname name {};
    if (::uname(&name) != 0) {
        return {};
    }
    return name.release;
}

bool SystemProbe::IsRemovableDevice(const std::string &device) const {
    if (device.rfind("/dev/", 0) != 0) {
        return false;
    }
    std::error_code ec;
    // Follows links such as those under /dev/disk/by-uuid to the real node, because sysfs lists
    // devices by kernel name. If that fails, the last part of the given path is used.
    std::filesystem::path node = std::filesystem::canonical(device, ec);
    const std::string name = (ec ? std::filesystem::path(device) : node).filename().string();
    return IsRemovableBlockDevice(name, [this](const std::string &path) { return ReadText(path); });
}

bool IsRemovableBlockDevice(
    const std::string &name,
    const std::function<std::optional<std::string>(const std::string &)> &readText) {
    if (name.empty()) {
        return false;
    }
    const std::filesystem::path entry = std::filesystem::path("/sys/class/block") / name;
    std::optional<std::string> flag = readText((entry / "removable").string());
    if (!flag) {
        // A partition: the flag belongs to the disk that holds it, its parent in sysfs.
        std::error_code ec;
        // Resolves the class link to the device's own folder: sda1 ends in .../sda/sda1, whose
        // parent sda has the flag.
        const std::filesystem::path real = std::filesystem::canonical(entry, ec);
        if (!ec) {
            flag = readText((real.parent_path() / "removable").string());
        }
    }
    // A flag found in neither place counts as not removable.
    return flag && TrimLineBlanks(*flag) == "1";
}

const SystemProbe &GetSystemProbe() {
    const SystemProbe *probe = gProbe.load();
    return probe != nullptr ? *probe : MachineProbe();
}

// Null brings back the machine's own probe. The probe isn't owned: it must outlive its time in
// place and any reference GetSystemProbe gave out.
const SystemProbe *SetSystemProbe(const SystemProbe *probe) {
    const SystemProbe *previous = gProbe.exchange(probe);
    // Raised after the exchange, so whoever sees the new count also gets the new probe. A caller
    // that keeps answers should read the count before it asks the probe; the other order could
    // file old answers under the new count.
    gGeneration.fetch_add(1);
    return previous;
}

uint32_t GetSystemProbeGeneration() {
    return gGeneration.load();
}

} // namespace platform
