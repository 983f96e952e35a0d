/*
 * Turns 256 colours from several byte layouts, two picture file formats or the system palette into
 * one palette object. Each source is first unpacked into a LogPalette and then goes through Build,
 * which reshapes it for a palette device and replaces the palette held. The file loaders check and
 * read everything before they reach Build, so a failed load leaves the old palette in place.
 */
#include "framework/media/CPalId.h"

#include "platform/DeviceContext.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/WholeFile.h"

#include <array>
#include <cstring>
#include <string>

using platform::LogPalette;
using platform::PaletteEntry;

bool IsPaletteDevice() {
    return platform::PaletteDisplay::Instance().IsPaletteDevice();
}

// Realises a temporary palette of 256 black entries on the screen. The flags stop the equal blacks
// from being merged into one system entry, so they take up the free entries. If the temporary
// palette cannot be created, the system palette stays as it was.
void ClearSystemPalette() {
    platform::DeviceContext screen;
    LogPalette black;
    for (PaletteEntry &e : black.entries) {
        e = PaletteEntry{0, 0, 0, platform::PC_RESERVED | platform::PC_NOCOLLAPSE};
    }
    platform::CPalette temporary;
    if (!temporary.CreatePalette(black)) {
        return;
    }
    platform::PaletteHandle previous = screen.SelectPalette(temporary.GetHandle(), false);
    screen.RealizePalette();
    // The earlier palette is selected back so that the temporary one is no longer in use when it
    // goes out of scope.
    screen.SelectPalette(previous, false);
}

// Overwrites entries 0-9 and 246-255 with the system's own colours, so whatever the caller put
// there is lost; the colours of 10-245 are kept.
void MakeIdentityPalette(LogPalette &logPalette) {
    ClearSystemPalette();
    const auto &display = platform::PaletteDisplay::Instance();
    display.GetSystemPaletteEntries(0, 10, logPalette.entries.data());
    display.GetSystemPaletteEntries(246, 10, logPalette.entries.data() + 246);
    // Sets the flags of all 256 entries, replacing those that came with the caller's colours or
    // the system's.
    for (uint32_t i = 0; i < 256; ++i) {
        logPalette.entries[i].flags =
            (i >= 10 && i <= 245) ? (platform::PC_RESERVED | platform::PC_NOCOLLAPSE) : 0;
    }
    logPalette.entries[0] = PaletteEntry{0, 0, 0, 0};
    logPalette.entries[255] = PaletteEntry{255, 255, 255, 0};
    // 0x300 is the version number Windows expects in a logical palette.
    logPalette.version = 0x300;
    logPalette.numEntries = 256;
}

void CPalId::Build(LogPalette &logPalette) {
    // On other displays this step is skipped and the entries keep the zero flags the set
    // operations gave them.
    if (IsPaletteDevice()) {
        MakeIdentityPalette(logPalette);
    }
    // The set operations expect an empty palette; an old one is let go rather than leaked.
    DeleteObject();
    CreatePalette(logPalette);
}

void CPalId::SetRGBColors(const uint8_t *rgb) {
    LogPalette log;
    for (size_t i = 0; i < 256; ++i) {
        log.entries[i] = PaletteEntry{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 0};
    }
    Build(log);
}

void CPalId::SetQuadColors(const uint8_t *quads) {
    LogPalette log;
    for (size_t i = 0; i < 256; ++i) {
        // Quads store blue first, so red is byte 2: entry 1 takes red from byte 6, green from 5
        // and blue from 4.
        log.entries[i] = PaletteEntry{quads[i * 4 + 2], quads[i * 4 + 1], quads[i * 4], 0};
    }
    Build(log);
}

void CPalId::SetColors(const uint8_t *bgr) {
    LogPalette log;
    for (size_t i = 0; i < 256; ++i) {
        log.entries[i] = PaletteEntry{bgr[i * 3 + 2], bgr[i * 3 + 1], bgr[i * 3], 0};
    }
    Build(log);
}

void CPalId::SetFromSystem() {
    LogPalette log;
    // The colours must be read before Build, which on a palette device blackens the free system
    // entries.
    platform::PaletteDisplay::Instance().GetSystemPaletteEntries(0, 256, log.entries.data());
    for (PaletteEntry &e : log.entries) {
        e.flags = 0;
    }
    Build(log);
}

void CPalId::LoadFromFile(const char *path, int32_t kind) {
    if (kind == kBmpFile) {
        LoadBmpPalette(path);
    } else if (kind == kPcxFile) {
        LoadPcxPalette(path);
    }
}

namespace {

// A palette file is a picture; anything larger than this is not one.
constexpr size_t kMaxPaletteFileBytes = 64u << 20;

std::string Describe(const char *what, const char *path) {
    return std::string(what) + " \"" + (path != nullptr ? path : "") + "\"";
}

// The whole file, found as XFile finds one (a Windows-style name resolves to the file on disk);
// false when it can't be read.
bool ReadPaletteFile(const char *path, std::string &bytes) {
    // A null or empty path counts as a failed read, so the loaders report it like a file that
    // cannot be opened.
    return path != nullptr && *path != '\0' &&
           platform::ReadWholeFile(platform::ResolvePath(path), kMaxPaletteFileBytes, bytes) ==
               platform::ReadStatus::ok;
}

} // namespace

void CPalId::LoadBmpPalette(const char *path) {
    // 54 bytes of file and bitmap headers, then 256 colour quads.
    constexpr size_t kQuadsAt = 54;
    std::string bytes;
    if (!ReadPaletteFile(path, bytes)) {
        OnResourceFailure(Describe("Cannot open the palette file", path).c_str());
    }
    std::array<uint8_t, 1024> quads{};
    // The smallest accepted file has 54 + 1024 = 1078 bytes.
    if (bytes.size() < kQuadsAt + quads.size()) {
        OnResourceFailure(Describe("The bitmap file is too short for 256 colours", path).c_str());
    }
    std::memcpy(quads.data(), bytes.data() + kQuadsAt, quads.size());
    SetQuadColors(quads.data());
}

void CPalId::LoadPcxPalette(const char *path) {
    std::string bytes;
    if (!ReadPaletteFile(path, bytes)) {
        OnResourceFailure(Describe("Cannot open the palette file", path).c_str());
    }
    std::array<uint8_t, 768> rgb{};
    // This check also keeps the offset size - 768 below from wrapping around.
    if (bytes.size() < rgb.size()) {
        OnResourceFailure(Describe("The PCX file is too short for a palette", path).c_str());
    }
    // The palette is the file's last 768 bytes.
    std::memcpy(rgb.data(), bytes.data() + bytes.size() - rgb.size(), rgb.size());
    std::array<uint8_t, 1024> quads{};
    for (size_t i = 0; i < 256; ++i) {
        // The file stores red first and SetQuadColors expects blue first, so bytes 0 and 2 of each
        // colour change places. The fourth byte stays 0.
        quads[i * 4] = rgb[i * 3 + 2];
        quads[i * 4 + 1] = rgb[i * 3 + 1];
        quads[i * 4 + 2] = rgb[i * 3];
    }
    SetQuadColors(quads.data());
}

void CPalId::GetQuadColors(uint8_t *buffer) const {
    if (!IsCreated() || buffer == nullptr) {
        return;
    }
    std::array<PaletteEntry, 256> entries{};
    // Only the n entries reported are written; the buffer beyond them is left alone.
    const uint32_t n = GetPaletteEntries(0, 256, entries.data());
    for (size_t i = 0; i < n; ++i) {
        buffer[i * 4] = entries[i].blue;
        buffer[i * 4 + 1] = entries[i].green;
        buffer[i * 4 + 2] = entries[i].red;
        // The fourth byte is written as 0, so the palette flags do not reach the caller.
        buffer[i * 4 + 3] = 0;
    }
}

void CPalId::OnMemoryFailure() {
    throw CMemoryException("Not enough memory for a palette");
}

void CPalId::OnResourceFailure(const char *what) {
    throw CResourceException(what != nullptr ? what : "Unable to load a palette");
}
