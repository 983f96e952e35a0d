#pragma once
// Logical palettes, as the graphics layer the framework was written against knew them: a
// palette object of up to 256 entries (red, green, blue, flags), named by a handle, and the thin
// `CPalette` wrapper that holds one handle.
//
// A palette does nothing on the screen until a device context realises it on the palette
// display (platform/PaletteDisplay.h). Realising maps each logical entry to a system palette
// entry; the palette remembers that mapping, so AnimatePalette can change the system entries of
// its PC_RESERVED entries at once, which is how palette fades work without redrawing a pixel.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// One palette entry (PALETTEENTRY): red, green, blue, flags.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;

    friend bool operator==(const PaletteEntry &, const PaletteEntry &) = default;
};

// Entry flags.
inline constexpr uint8_t PC_RESERVED = 1;   // the entry may be animated
inline constexpr uint8_t PC_EXPLICIT = 2;   // not used here
inline constexpr uint8_t PC_NOCOLLAPSE = 4; // the entry gets a system entry of its own

// A LOGPALETTE: version 0x300 and up to 256 entries.
struct LogPalette {
    uint16_t version = 0x300;
    uint16_t numEntries = 256;
    std::array<PaletteEntry, 256> entries{};
};

// The object a palette handle names. Shared: a device context that has a palette selected keeps
// it alive even when its owner deletes its handle.
class PaletteObject {
public:
    explicit PaletteObject(const LogPalette &logPalette);

    uint32_t GetEntryCount() const { return static_cast<uint32_t>(entries_.size()); }
    // Copies up to `count` entries from `start`; answers how many were copied.
    uint32_t GetEntries(uint32_t start, uint32_t count, PaletteEntry *out) const;
    uint32_t SetEntries(uint32_t start, uint32_t count, const PaletteEntry *in);
    // Changes the colours of the entries flagged PC_RESERVED, and with them the system entries
    // they were realised on (never the twenty static ones).
    void Animate(uint32_t start, uint32_t count, const PaletteEntry *in);

    // The system entry logical entry `index` was last realised on; the index itself before any
    // realisation.
    uint8_t SystemIndexOf(uint32_t index) const;
    bool IsRealized() const { return realized_; }

private:
    friend class PaletteDisplay;
    std::vector<PaletteEntry> entries_;
    std::array<uint8_t, 256> systemIndex_{};
    bool realized_ = false;   // systemIndex_ is valid
    bool foreground_ = false; // realised in the foreground: it owns its system entries
};

using PaletteHandle = std::shared_ptr<PaletteObject>;

// The class-library wrapper: holds at most one palette handle.
class CPalette {
public:
    CPalette() = default;
    virtual ~CPalette() = default;
    CPalette(const CPalette &) = delete;
    CPalette &operator=(const CPalette &) = delete;

    // Makes a new palette object and attaches it; false (and no handle) when the LOGPALETTE
    // has no entries or more than 256.
    bool CreatePalette(const LogPalette &logPalette);
    // Detaches and releases the handle; true when there was one.
    bool DeleteObject();

    const PaletteHandle &GetHandle() const { return handle_; }
    bool HasHandle() const { return handle_ != nullptr; }

    // 0 without a handle.
    uint32_t GetEntryCount() const;
    uint32_t GetPaletteEntries(uint32_t start, uint32_t count, PaletteEntry *out) const;
    uint32_t SetPaletteEntries(uint32_t start, uint32_t count, const PaletteEntry *in);
    void AnimatePalette(uint32_t start, uint32_t count, const PaletteEntry *in);
    // The index of the entry nearest a COLORREF (red in the low byte); 0 without a handle.
    uint32_t GetNearestPaletteIndex(uint32_t colorRef) const;

private:
    PaletteHandle handle_;
};

// Index of the entry of `entries` nearest (r, g, b) by squared distance; the lowest index on ties.
uint32_t NearestEntry(const PaletteEntry *entries, uint32_t count, uint8_t red, uint8_t green,
                      uint8_t blue);

} // namespace platform
