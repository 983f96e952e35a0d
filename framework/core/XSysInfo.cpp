/*
 * Turns replies of the installed system probe into numbers, yes/no answers and short texts. The
 * constructor fills one process-wide snapshot of version and processor facts, guarded by a mutex,
 * and the platform tests read copies of it, so an XSysInfo has to be constructed before they are
 * asked. Memory, device, volume and screen questions bypass the snapshot and go to the probe at
 * each call. The texts are built on both kinds of answer. When the version word reads as Win32s,
 * available memory comes from the utility library instead of the probe.
 */
#include "framework/core/XSysInfo.h"

#include "framework/core/CDirectSoundDll.h"
#include "framework/core/CTovaneUTDLL.h"
#include "platform/Host.h"
#include "platform/System.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace {

// The saved platform data, filled once per probe.
struct SavedData {
    // Tells which probe the other fields came from; the constructor probes again when it no longer
    // matches.
    uint32_t generation = 0;
    // Low byte major, next byte minor, top bit set for anything but the NT line. 0x80000A03 reads
    // as major 3, minor 10, not NT.
    uint32_t versionWord = 0;
    platform::OsVersion version;
    int32_t processorClass = 0;
};

// Guards gSaved and is held only to compare or copy it, not while the probe is being asked.
std::mutex gSavedMutex;
SavedData gSaved;

// Hands out a whole copy, so the fields a caller takes from one call belong to the same snapshot
// and no lock outlives the call.
SavedData Saved() {
    std::lock_guard<std::mutex> lock(gSavedMutex);
    return gSaved;
}

// The explicit length keeps zero bytes inside the text, where a plain C string would end.
XString Text(const std::string &text) {
    return XString(text.c_str(), static_cast<uint32_t>(text.size()));
}

// Results longer than 255 characters are cut by snprintf. The arguments pass through C varargs, so
// they must be plain numbers or C strings that match the format.
template <typename... Args> XString Format(const char *format, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return XString(buffer);
}

// The volume a program's "drive" names: the mount point itself, or the current folder's
// volume for an empty name. Trailing separators are ignored ("/media/cd/" is "/media/cd").
std::string VolumeName(const XString &volume) {
    std::string name = volume.CStr();
    if (name.empty()) {
        return platform::GetSystemProbe().GetCurrentVolume();
    }
    // The size test keeps the root: "/" stays "/", while "/media/cd//" becomes "/media/cd".
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    return name;
}

// Shows the missing utility library's message; the host shows nothing without a screen.
void ShowUtilityMissing() {
    if (platform::Host *host = platform::GetHost(); host != nullptr) {
        host->MessageBox("TvQtUT32.DLL Not available!", platform::MB_OK);
    } else {
        std::fputs("TvQtUT32.DLL Not available!\n", stderr);
    }
}

// One utility-library figure; each of the two memory questions keeps its own library.
uint64_t UtilityMemory(std::unique_ptr<CTovaneUTDLL> &library) {
    // Created on first need and then kept in the caller's pointer even when unusable, so later
    // calls repeat the check and the message but not the construction.
    if (!library) {
        library = std::make_unique<CTovaneUTDLL>(false);
    }
    if (!library->IsUsable()) {
        ShowUtilityMissing();
        return 0;
    }
    return library->GetWindowMem();
}

} // namespace

XSysInfo::XSysInfo() {
    // Read before the facts are gathered: if the probe is replaced meanwhile, the data carries the
    // older number and the next construction refreshes it.
    const uint32_t generation = platform::GetSystemProbeGeneration();
    {
        // The inner block releases the mutex before probing; the second lock below would otherwise
        // block on a mutex this thread already holds.
        std::lock_guard<std::mutex> lock(gSavedMutex);
        if (gSaved.generation == generation) {
            return;
        }
    }
    const platform::SystemProbe &probe = platform::GetSystemProbe();
    SavedData data;
    data.generation = generation;
    data.versionWord = probe.GetVersionWord();
    data.version = probe.GetOsVersion();
    data.processorClass = probe.GetProcessorClass();
    std::lock_guard<std::mutex> lock(gSavedMutex);
    // Two threads may both have probed; each stores a complete record, so the later one simply
    // replaces the earlier.
    gSaved = data;
}

// ---- Platform tests -------------------------------------------------------------------------

uint32_t XSysInfo::GetVersionWord() const {
    return Saved().versionWord;
}

bool XSysInfo::IsWindowsNT() const {
    return (GetVersionWord() & 0x80000000u) == 0;
}

int32_t XSysInfo::GetMajorVersion() const {
    return static_cast<int32_t>(GetVersionWord() & 0xFFu);
}

int32_t XSysInfo::GetMinorVersion() const {
    // The mask is needed after the shift because the upper bits, including the platform bit, move
    // down too: 0x80000A03 shifts to 0x80000A, and masking leaves 10.
    return static_cast<int32_t>((GetVersionWord() >> 8) & 0xFFu);
}

bool XSysInfo::IsWin32s() const {
    return !IsWindowsNT() && GetMajorVersion() < 4;
}

bool XSysInfo::IsWindows95() const {
    return !IsWindowsNT() && GetMajorVersion() >= 4;
}

bool XSysInfo::IsWin32() const {
    // The exact opposite of IsWin32s: for one version word, NT, Windows 95 and Win32s exclude each
    // other and cover every value.
    return IsWindowsNT() || GetMajorVersion() > 3;
}

bool XSysInfo::Is386() const {
    return Saved().processorClass == 386;
}

bool XSysInfo::Is486() const {
    return Saved().processorClass == 486;
}

bool XSysInfo::IsPentium() const {
    return Saved().processorClass == 586;
}

bool XSysInfo::Is686() const {
    return Saved().processorClass == 686;
}

uint32_t XSysInfo::GetBuildNumber() const {
    const SavedData data = Saved();
    // GetWindowsVersionText takes this 0 as "no build to show".
    if (!data.version.valid) {
        return 0;
    }
    // On the consumer line the upper half is dropped: 0x040003B6 gives 0x03B6, which is 950.
    return IsWindows95() ? (data.version.build & 0xFFFFu) : data.version.build;
}

bool XSysInfo::HasWin32sVersion() const {
    // The three getters below answer 0 whenever this is false, so ask here to tell a real 0 from
    // no version.
    return IsWin32s() && Saved().version.valid;
}

int32_t XSysInfo::GetWin32sMajor() const {
    return HasWin32sVersion() ? static_cast<int32_t>(Saved().version.major) : 0;
}

int32_t XSysInfo::GetWin32sMinor() const {
    return HasWin32sVersion() ? static_cast<int32_t>(Saved().version.minor) : 0;
}

uint32_t XSysInfo::GetWin32sBuild() const {
    return HasWin32sVersion() ? Saved().version.build : 0;
}

// ---- Memory ---------------------------------------------------------------------------------

void XSysInfo::GetMemoryStatus(uint64_t *total, uint64_t *available, uint64_t *load,
                               uint64_t *totalPhysical, uint64_t *availPhysical,
                               uint64_t *totalPageFile, uint64_t *availPageFile) const {
    // A single reply supplies all the figures, so they belong together.
    const platform::MemoryStatus status = platform::GetSystemProbe().GetMemoryStatus();
    const std::pair<uint64_t *, uint64_t> figures[] = {
        {total, status.total},
        {available, status.available},
        {load, status.load},
        {totalPhysical, status.totalPhysical},
        {availPhysical, status.availPhysical},
        {totalPageFile, status.totalPageFile},
        {availPageFile, status.availPageFile},
    };
    for (const auto &[out, value] : figures) {
        if (out != nullptr) {
            *out = value;
        }
    }
}

uint64_t XSysInfo::GetMemory(int32_t kind) const {
    uint64_t figures[7] = {};
    // Must come before the indexing below, since kind is a plain integer and not limited to the
    // enum.
    if (kind < 0 || kind > 6) {
        return 0;
    }
    // The slots must follow the order of MemoryKind: kind 4 picks figures[4], the available
    // physical memory.
    GetMemoryStatus(&figures[0], &figures[1], &figures[2], &figures[3], &figures[4], &figures[5],
                    &figures[6]);
    return figures[kind];
}

uint64_t XSysInfo::GetAvailableMemory() const {
    static std::unique_ptr<CTovaneUTDLL> library;
    return IsWin32s() ? UtilityMemory(library) : GetMemory(kAvailable);
}

uint64_t XSysInfo::GetAvailableMemoryAbove(uint64_t minimum) const {
    static std::unique_ptr<CTovaneUTDLL> library;
    const uint64_t figure = IsWin32s() ? UtilityMemory(library) : GetMemory(kAvailable);
    // A figure equal to the minimum counts as too little: with a minimum of 100, 100 gives 0 and
    // 101 gives 101.
    return figure > minimum ? figure : 0;
}

// ---- Devices --------------------------------------------------------------------------------

int32_t XSysInfo::GetWaveOutDeviceCount() const {
    return static_cast<int32_t>(platform::GetSystemProbe().GetSoundOutputs().names.size());
}

bool XSysInfo::IsWaveOutDeviceUsable(int32_t id) const {
    if (id < -1) {
        return false;
    }
    // With two outputs the ids -1, 0 and 1 pass and 2 fails; with none, every id fails.
    const int32_t count = GetWaveOutDeviceCount();
    // The system's choice needs at least one output to choose.
    return id == -1 ? count > 0 : id < count;
}

bool XSysInfo::CanPlayAviVideo() const {
    return !platform::GetSystemProbe().GetMovieLibraryVersion().empty();
}

bool XSysInfo::IsDirectSoundUsable() const {
    // The library object lives only for this question, so each call tries afresh.
    CDirectSoundDll library(false);
    return library.CanCreate();
}

// ---- Volumes --------------------------------------------------------------------------------

bool XSysInfo::GetDiskSpace(const XString &volume, uint64_t *freeBytes,
                            uint64_t *totalBytes) const {
    const std::optional<platform::VolumeSpace> space =
        platform::GetSystemProbe().GetVolumeSpace(VolumeName(volume));
    // On failure the caller's variables are left untouched.
    if (!space) {
        return false;
    }
    if (freeBytes != nullptr) {
        *freeBytes = space->freeBytes;
    }
    if (totalBytes != nullptr) {
        *totalBytes = space->totalBytes;
    }
    return true;
}

bool XSysInfo::ListDriveLetters(std::vector<XString> *out, int32_t driveType, int32_t match) {
    bool added = false;
    // Volumes added before a failure still count, so the answer can be true for a partial list.
    try {
        for (const platform::Volume &volume : platform::GetSystemProbe().GetVolumes()) {
            const bool same = volume.type == driveType;
            // Type 0 ignores match; otherwise any nonzero match selects equal types. New entries
            // go after whatever the list already holds.
            if (driveType == 0 || (match != 0 ? same : !same)) {
                out->push_back(Text(volume.mountPoint));
                added = true;
            }
        }
    } catch (const std::exception &) {
        // The list stays as far as it got.
    }
    return added;
}

int32_t XSysInfo::GetDriveType(const XString &volume) const {
    const std::string name = VolumeName(volume);
    for (const platform::Volume &entry : platform::GetSystemProbe().GetVolumes()) {
        // Only a whole mount point matches: "/media/cd/" finds "/media/cd" after trimming, but
        // "/media/cd/music" falls through to the no-root answer, unlike in GetDiskSpace.
        if (entry.mountPoint == name) {
            return entry.type;
        }
    }
    return platform::kDriveNoRootDir;
}

// ---- Screen ---------------------------------------------------------------------------------

int32_t XSysInfo::GetScreenWidth() const {
    return platform::GetSystemProbe().GetScreen().width;
}

int32_t XSysInfo::GetScreenHeight() const {
    return platform::GetSystemProbe().GetScreen().height;
}

int32_t XSysInfo::GetScreenBitsPerPixel() const {
    return platform::GetSystemProbe().GetScreen().bitsPerPixel;
}

// ---- Texts ----------------------------------------------------------------------------------

XString XSysInfo::GetProcessorText() const {
    if (Is386()) {
        return "386";
    }
    if (Is486()) {
        return "486";
    }
    if (IsPentium()) {
        return "Pentium";
    }
    if (Is686()) {
        return "686";
    }
    // Reached for any class other than the four exact numbers tested above.
    return "Unknown";
}

XString XSysInfo::GetProcessorModelName() const {
    return Text(platform::GetSystemProbe().GetProcessorName());
}

XString XSysInfo::GetWindowsVersionText() const {
    // A version word of 0x0806 with build 12 gives "Linux v6.8, build #12"; 0x80000004 without a
    // valid version record gives just "v4.0".
    XString text =
        Format("%sv%d.%d", IsWindowsNT() ? "Linux " : "", GetMajorVersion(), GetMinorVersion());
    if (IsWin32() && GetBuildNumber() != 0) {
        text += Format(", build #%u", GetBuildNumber());
    }
    return text;
}

XString XSysInfo::GetWin32sText() const {
    if (!IsWin32s()) {
        return "Not applicable";
    }
    if (HasWin32sVersion()) {
        return Format("v%d.%d, build #%d", GetWin32sMajor(), GetWin32sMinor(),
                      static_cast<int32_t>(GetWin32sBuild()));
    }
    return "Not detected";
}

XString XSysInfo::GetScreenSizeText() const {
    // Asked once, so width and height come from the same reply.
    const platform::ScreenInfo screen = platform::GetSystemProbe().GetScreen();
    return Format("%d x %d", screen.width, screen.height);
}

XString XSysInfo::GetSoundDriverText() const {
    const platform::SystemProbe &probe = platform::GetSystemProbe();
    const platform::SoundOutputs outputs = probe.GetSoundOutputs();
    // Tested before the names, because an empty list without an answer does not mean that there is
    // no device.
    if (!outputs.answered) {
        return "Not answering";
    }
    if (outputs.names.empty()) {
        return "Unable to locate a device driver";
    }
    return Text(outputs.names.front() + " v" + probe.GetSoundLibraryVersion());
}

XString XSysInfo::GetVideoText() const {
    const std::string version = platform::GetSystemProbe().GetMovieLibraryVersion();
    return version.empty() ? XString("Not detected") : Text("FFmpeg " + version);
}

XString XSysInfo::GetDriveTypeText(const XString &volume, int32_t *type) const {
    const int32_t kind = GetDriveType(volume);
    // Stored before the text is chosen, so the caller gets the number for "Invalid" and
    // "Undefined" as well.
    if (type != nullptr) {
        *type = kind;
    }
    switch (kind) {
    case platform::kDriveNoRootDir:
        return "Invalid";
    case platform::kDriveRemovable:
        return "Removable";
    case platform::kDriveFixed:
        return "Fixed";
    case platform::kDriveRemote:
        return "Network";
    case platform::kDriveCdRom:
        return "CD-ROM";
    case platform::kDriveRamDisk:
        return "RAM";
    default:
        return "Undefined";
    }
}
