#pragma once
// XSysInfo: every question the program asks about the machine it runs on. Which system (the NT
// line, the consumer line of major version 4 and up, or the 32-bit layer of the 3.x host),
// which processor class, how much memory is free, whether sound and movie playback are usable,
// which volumes (drives) exist and how full they are, the screen, and the short texts the
// system-information dialog shows.
//
// The facts come from the machine probe (platform/System.h), which tests replace. Constructing
// an XSysInfo saves the version word, the system's version record and the processor class once
// per probe (installing another probe refreshes them); memory, device, volume and screen
// questions are asked afresh at every call.
//
// Linux answers as the NT line: the version word holds the kernel's major and minor numbers, the
// build is its patch number and the version text says "Linux " where the NT line's said "NT ".
// The consumer-line and 3.x branches stay for a probe that answers as those systems.
//
// Memory and disk figures are 64-bit: in 32 bits a modern machine's figures wrap, and a roomy
// disk could read as smaller than the start-up's minimum. Drives are mounted volumes named by
// their mount points, in mount-point order.

#include "framework/core/XString.h"

#include <cstdint>
#include <vector>

class XSysInfo {
public:
    // Memory kinds of GetMemory, in GetMemoryStatus's order.
    enum MemoryKind : int32_t {
        kTotal = 0,
        kAvailable = 1,
        kLoad = 2,
        kTotalPhysical = 3,
        kAvailPhysical = 4,
        kTotalPageFile = 5,
        kAvailPageFile = 6,
    };

    XSysInfo();

    // Platform tests, on the saved data.
    bool IsWindowsNT() const;
    int32_t GetMajorVersion() const;
    int32_t GetMinorVersion() const;
    bool IsWin32s() const;
    bool IsWindows95() const;
    bool IsWin32() const;
    bool Is386() const;
    bool Is486() const;
    bool IsPentium() const;
    bool Is686() const;
    // The version record's build; its low 16 bits on the consumer line.
    uint32_t GetBuildNumber() const;
    bool HasWin32sVersion() const;
    int32_t GetWin32sMajor() const;
    int32_t GetWin32sMinor() const;
    uint32_t GetWin32sBuild() const;
    uint32_t GetVersionWord() const;

    // Memory, in bytes (the load in percent). Each pointer may be null.
    void GetMemoryStatus(uint64_t *total, uint64_t *available, uint64_t *load,
                         uint64_t *totalPhysical, uint64_t *availPhysical, uint64_t *totalPageFile,
                         uint64_t *availPageFile) const;
    // One figure by kind; 0 for a kind outside 0..6.
    uint64_t GetMemory(int32_t kind) const;
    // The available figure; under the 3.x host the utility library's, with "TvQtUT32.DLL Not
    // available!" shown at every call while it is missing (and then 0).
    uint64_t GetAvailableMemory() const;
    // The available figure when it is greater than the minimum, else 0.
    uint64_t GetAvailableMemoryAbove(uint64_t minimum) const;

    // Devices. The outputs are those the sound library last listed in time (none before it
    // first does: a sound server that does not answer holds it up).
    int32_t GetWaveOutDeviceCount() const;
    // -1 (the system's choice) while any output exists, or an id below the count.
    bool IsWaveOutDeviceUsable(int32_t id) const;
    // Whether the movie library is there.
    bool CanPlayAviVideo() const;
    bool IsDirectSoundUsable() const;

    // Volumes. GetDiskSpace takes a volume's mount point, or any folder on it (empty: the
    // current folder's volume); false when the volume can't be asked.
    bool GetDiskSpace(const XString &volume, uint64_t *freeBytes, uint64_t *totalBytes) const;
    // Fills `out` with the mount points of the volumes: all of them for type 0, else those
    // whose type equals `driveType` (match 1) or differs from it (match 0). Whether any was
    // added.
    static bool ListDriveLetters(std::vector<XString> *out, int32_t driveType, int32_t match);
    // The type of a volume (by mount point; empty: the current folder's), 1 for a path that is
    // no mount point.
    int32_t GetDriveType(const XString &volume) const;

    // The screen.
    int32_t GetScreenWidth() const;
    int32_t GetScreenHeight() const;
    int32_t GetScreenBitsPerPixel() const;

    // Texts of the system-information dialog.
    XString GetProcessorText() const;
    // The processor's model name as the system gives it; empty when it does not.
    XString GetProcessorModelName() const;
    XString GetWindowsVersionText() const;
    XString GetWin32sText() const;
    XString GetScreenSizeText() const;
    // "Not answering" while the sound library does not answer in time (a sound server that
    // stopped answering holds it up).
    XString GetSoundDriverText() const;
    XString GetVideoText() const;
    XString GetDriveTypeText(const XString &volume, int32_t *type) const;
};
