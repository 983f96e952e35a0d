/*
 * Works out the facts about the computer by parsing what an InventorySource hands over. The source
 * methods return raw texts and sizes, with nothing for a failure, and the inventory's methods turn
 * that into names, numbers or a default. Each question reads its source afresh; only the version
 * word is kept, in globals shared by all inventories. The disk total builds on the list of mounts,
 * which in turn asks the source to resolve and classify each device.
 */
#include "companions/register/CSystemInventory.h"

#include "platform/AsciiText.h"
#include "platform/System.h"

#include <QGuiApplication>
#include <QScreen>

#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string_view>
#include <sys/utsname.h>

namespace {

constexpr uint64_t kMegabyte = 1024000;

std::atomic<bool> gInitialised{false};
std::atomic<uint32_t> gVersionWord{0};

// Calls `visit` with each line of the text until it answers false.
template <typename Visit> void EachLine(std::string_view text, Visit visit) {
    size_t at = 0;
    while (at < text.size()) {
        // The end of the text also ends a line, so a last line without a newline is visited. A
        // newline at the very end doesn't produce an extra empty line.
        const size_t end = std::min(text.find('\n', at), text.size());
        if (!visit(text.substr(at, end - at))) {
            return;
        }
        at = end + 1;
    }
}

// The value of a "key : value" line of /proc/cpuinfo or /proc/meminfo.
std::optional<std::string_view> ColonValue(std::string_view text, std::string_view key) {
    std::optional<std::string_view> found;
    EachLine(text, [&](std::string_view line) {
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos &&
            platform::TrimLineBlanks(line.substr(0, colon)) == key) {
            // The first matching line wins, which matters in /proc/cpuinfo, where the keys repeat
            // for each processor. The view points into `text`, so the text must outlive the
            // result.
            found = platform::TrimLineBlanks(line.substr(colon + 1));
            return false;
        }
        return true;
    });
    return found;
}

// Reads the digits at the start and ignores what follows: "6 x" gives 6. Empty text, a leading
// blank or sign, and a value too big for 64 bits give nothing.
std::optional<uint64_t> Number(std::string_view text) {
    uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr == text.data()) {
        return std::nullopt;
    }
    return value;
}

class MachineSource : public InventorySource {};

const InventorySource &Machine() {
    // Created on first use and kept until the program ends, so the reference held by a default
    // inventory stays valid.
    static const MachineSource source;
    return source;
}

} // namespace

std::optional<std::string> InventorySource::ReadText(const std::string &path) const {
    return platform::ReadSystemFile(path);
}

std::optional<uint64_t> InventorySource::FileSystemBytes(const std::string &mountPoint) const {
    const std::optional<platform::VolumeSpace> space = platform::ReadVolumeSpace(mountPoint);
    if (!space) {
        return std::nullopt;
    }
    return space->totalBytes;
}

std::string InventorySource::CanonicalDevice(const std::string &device) const {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::canonical(device, ec);
    // A name that can't be resolved, such as one with no file behind it, is used as it stands.
    return ec ? device : canonical.string();
}

bool InventorySource::IsRemovableDevice(const std::string &device) const {
    // Takes the bare name, "sda1" for "/dev/sda1", and reads through this object's own ReadText,
    // so a source with fixture texts decides this answer too.
    return platform::IsRemovableBlockDevice(
        std::filesystem::path(device).filename().string(),
        [this](const std::string &path) { return ReadText(path); });
}

std::string InventorySource::KernelName() const {
    struct utsname name {};
    if (::uname(&name) != 0) {
        return "Unknown";
    }
    return std::string(name.sysname) + " " + name.release;
}

std::optional<std::pair<int, int>> InventorySource::ScreenSize() const {
    // Without a Qt application there is no screen to ask for, so this is tested before
    // primaryScreen.
    if (QGuiApplication::instance() == nullptr) {
        return std::nullopt;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return std::nullopt;
    }
    // Qt gives the size in logical pixels: 1280 x 720 at a ratio of 1.5 becomes 1920 x 1080.
    // Rounding keeps a fractional ratio from losing a pixel to truncation.
    const double ratio = screen->devicePixelRatio();
    return std::make_pair(static_cast<int>(std::lround(screen->size().width() * ratio)),
                          static_cast<int>(std::lround(screen->size().height() * ratio)));
}

CSystemInventory::CSystemInventory() : source_(Machine()) {}

CSystemInventory::CSystemInventory(const InventorySource &source) : source_(source) {}

void CSystemInventory::Init() {
    if (!gInitialised.load()) {
        // The word is stored before the flag, so a thread that sees the flag set also sees the
        // word. Two threads that both get in here store the same constant.
        gVersionWord.store(kVersionWord);
        gInitialised.store(true);
    }
}

uint32_t CSystemInventory::GetVersionWord() {
    Init();
    return gVersionWord.load();
}

// For example, 0x00000004 gives "4", 0x80000004 gives "0" and 0x80000003 gives "1".
std::string CSystemInventory::PlatformCode(uint32_t versionWord) {
    if (IsWindowsNT(versionWord)) {
        return "4";
    }
    return (versionWord & 0xFFu) >= 4 ? "0" : "1";
}

std::string CSystemInventory::GetProcessorName() const {
    const std::optional<std::string> cpuinfo = source_.ReadText("/proc/cpuinfo");
    if (!cpuinfo) {
        return "Unknown";
    }
    const std::optional<std::string_view> family = ColonValue(*cpuinfo, "cpu family");
    // A processor whose cpuinfo has no "cpu family" line ends up as "Unknown" here, just like one
    // with a value that is not a number.
    const std::optional<uint64_t> number = family ? Number(*family) : std::nullopt;
    if (!number) {
        return "Unknown";
    }
    switch (*number) {
    case 3:
        return "386";
    case 4:
        return "486";
    case 5:
        return "Pentium";
    default:
        // Families 0 to 2 land here as well as 6 and up, so 2 is "Unknown" while 15 is "686".
        return *number >= 6 ? "686" : "Unknown";
    }
}

std::string CSystemInventory::GetOperatingSystemName() const {
    if (const std::optional<std::string> release = source_.ReadText("/etc/os-release")) {
        std::string name;
        EachLine(*release, [&](std::string_view line) {
            line = platform::TrimLineBlanks(line);
            constexpr std::string_view key = "PRETTY_NAME=";
            if (line.substr(0, key.size()) != key) {
                return true;
            }
            std::string_view value = line.substr(key.size());
            // Quotes are removed only as a matching pair; the length test keeps a lone quote from
            // counting as both ends.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            for (size_t i = 0; i < value.size(); ++i) {
                // A backslash is dropped and the character after it kept, so \" becomes a plain
                // quote. A backslash at the very end has nothing to escape and stays.
                if (value[i] == '\\' && i + 1 < value.size()) {
                    ++i;
                }
                name += value[i];
            }
            return false;
        });
        // A missing, empty or blank PRETTY_NAME falls through to the kernel's name.
        if (!platform::TrimLineBlanks(name).empty()) {
            return std::string(platform::TrimLineBlanks(name));
        }
    }
    return source_.KernelName();
}

std::string CSystemInventory::GetDisplayResolution() const {
    const std::optional<std::pair<int, int>> size = source_.ScreenSize();
    // A missing size becomes 0 for both sides, so the text keeps its form.
    const int width = size ? size->first : 0;
    const int height = size ? size->second : 0;
    return std::to_string(width) + " x " + std::to_string(height);
}

uint64_t CSystemInventory::GetMemoryValue(int selector) const {
    const std::optional<std::string> text = source_.ReadText("/proc/meminfo");
    if (!text) {
        return 0;
    }
    const platform::MemoryStatus status = platform::ParseMeminfo(*text);
    // Selector 2 is a percentage, unlike the other known selectors, so it must not be passed on as
    // a size.
    switch (selector) {
    case 0:
        return status.total;
    case 1:
        return status.available;
    case 2:
        return status.load;
    case 3:
        return status.totalPhysical;
    case 4:
        return status.availPhysical;
    case 5:
        return status.totalPageFile;
    case 6:
        return status.availPageFile;
    default:
        return 0;
    }
}

std::vector<std::string> CSystemInventory::GetFixedDiskMounts() const {
    std::vector<std::string> mounts;
    const std::optional<std::string> text = source_.ReadText("/proc/self/mounts");
    if (!text) {
        return mounts;
    }
    std::set<std::string> devices;
    for (const platform::MountEntry &entry : platform::ParseMounts(*text)) {
        // The rfind from position 0 is a prefix test. It leaves out mounts without a device node,
        // such as proc, tmpfs and network shares.
        if (entry.device.rfind("/dev/", 0) != 0 || entry.fileSystem == "iso9660" ||
            entry.fileSystem == "udf") {
            continue;
        }
        const std::string canonical = source_.CanonicalDevice(entry.device);
        // The resolved name is compared, so /dev/mapper/x on "/" and /dev/dm-0 on "/home" count as
        // one disk when the first links to the second. The mount point that comes first is the one
        // listed.
        if (devices.count(canonical) != 0 || source_.IsRemovableDevice(canonical)) {
            continue;
        }
        devices.insert(canonical);
        mounts.push_back(entry.mountPoint);
    }
    return mounts;
}

uint64_t CSystemInventory::GetTotalFixedDiskBytes() const {
    uint64_t total = 0;
    for (const std::string &mount : GetFixedDiskMounts()) {
        const uint64_t bytes = source_.FileSystemBytes(mount).value_or(0);
        // The room left is compared before adding, because an unsigned sum would wrap round to a
        // small number; a total that doesn't fit stays at the maximum.
        total = bytes > UINT64_MAX - total ? UINT64_MAX : total + bytes;
    }
    return total;
}

std::string CSystemInventory::ToMegabytes(uint64_t bytes) {
    // Whole division drops the rest: 2,047,999 bytes give "1" and 2,048,000 give "2".
    return std::to_string(bytes / kMegabyte);
}
