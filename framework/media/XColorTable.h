#pragma once
// Colour tables, gamma, and the display colour state.
//
// Every picture of the game is 8-bit, so a colour is either a true colour (XRGBColor) or an index
// into a table of at most 256 colours. XColorTable is that table: a plain value with a change
// seed, a number that changes whenever the colours do, so that two tables can be recognised as
// equal without comparing their entries (and a table read from a palette resource can carry the
// resource's id as its seed).
//
// The display state mirrors the palette realised on the screen: the display colour table, and
// the inverse colour map that answers "which display index is nearest this colour" with one
// lookup. The map has 32 cells per channel (5 bits); each cell holds the index of the colour
// nearest the cell's centre, ties to the lower index, exactly as a brute-force search would.
// It is built with Thomas's incremental distance method: each colour in turn walks outward from
// its own cell, carrying its squared distance by first and second differences, and takes the
// cells where it is nearer than the colours before it. Along a row those cells form one run, so
// a row's walk stops at the first cell lost after one was won. Across rows and slices that is
// not true (a thin region can miss one row's cell centres and hit the next), so there the walk
// goes on while the nearest cell could still be won, judged against the farthest stored distance
// of each row, slice and of the map. The rebuild runs at every module switch and the blend table
// looks up 65,536 colours, hence the table and the care.

#include "framework/core/XRGBColor.h"

#include <cstdint>
#include <memory>

class CPalId;

class XColorTable {
public:
    static constexpr int16_t kMaxColors = 256;

    // The 256 colours of the system palette; a new seed.
    XColorTable();
    // Filled by the colours initter registered for the palette resource `id`; a new seed.
    // Throws CResourceException when no palette resource has the id.
    explicit XColorTable(int32_t id);
    // Copies compare equal to their source at once: they take its seed.
    XColorTable(const XColorTable &other);
    XColorTable &operator=(const XColorTable &other);

    int16_t GetCount() const { return count_; }
    // The entries, or null when the count is 0.
    const XRGBColor *GetEntries() const { return count_ > 0 ? entries_ : nullptr; }
    // Black for an index outside the table's 256 entries.
    XRGBColor GetEntry(int32_t index) const;

    // A new count (kept within 0-256) takes a new seed.
    void SetCount(int32_t n);
    // Changes an entry below the count; a changed entry takes a new seed.
    void SetEntry(int32_t index, const XRGBColor &color);
    // SetCount (n), SetEntry for each of the n colours, then SetSeed (seed).
    void SetColors(const XRGBColor *colors, int32_t n, int32_t seed);

    int32_t GetSeed() const { return seed_; }
    // 0 keeps the old seed.
    void SetSeed(int32_t seed);

    // By count first (the larger table orders after), then equal seeds are equal, then by the
    // entries in order.
    int Compare(const XColorTable &other) const;
    bool operator==(const XColorTable &other) const { return Compare(other) == 0; }
    bool operator!=(const XColorTable &other) const { return Compare(other) != 0; }

    // Gamma-corrects entries 10 to count - 21: the ten system colours at the start and the
    // twenty entries at the end stay as they are.
    void ApplyGamma(double gamma);

    static constexpr size_t MemorySize();

private:
    void TakeNewSeed();

    XRGBColor entries_[kMaxColors];
    int16_t count_ = 0;
    int32_t seed_ = 0;
};

constexpr size_t XColorTable::MemorySize() {
    return sizeof(XColorTable);
}

// A colour table filler for one palette resource: made by a creator registered for a resource
// type, used once and deleted.
class XColorsInitter {
public:
    virtual ~XColorsInitter() = default;
    virtual int32_t GetCount() = 0;
    virtual void Fill(XColorTable &table) = 0;
};

// The colours-initter registry: creators by palette resource type. A null creator is ignored.
using ColorsInitterCreator = std::unique_ptr<XColorsInitter> (*)(uint32_t type, int32_t id);
void RegisterColorsInitter(uint32_t type, ColorsInitterCreator creator);
// The initter the first fetcher of the chain holding the id under a registered type makes for
// it; throws CResourceException when there is none.
std::unique_ptr<XColorsInitter> FindColorsInitter(int32_t id);
// Empties the registry (at exit, and between tests).
void DeleteColorsInitters();

// The gamma when the application store's general section names none. The adult setting
// (CAdultPrefs::kDefaultGamma unless an adult chose another) wins over it at start-up.
inline constexpr double kGeneralDefaultGamma = 1.4;

// The gamma in use; loads it first while it is still 0 (or not a number).
double GetGamma();
void SetGamma(double gamma);
// Reads "Gamma Correction" in "General" of the application store (default "1.4"); a value of 0
// gives 1.4. Text that is not a number passes on the conversion's XDomainException.
void LoadGamma();

// The display colour table (filled from the system palette at first use) and the palette
// realised on the screen.
XColorTable &GetDisplayColorTable();
CPalId *GetDisplayPalette();
// Makes the palette the display palette; when it holds a palette handle, its colours become the
// display colour table and the inverse colour map is rebuilt; otherwise the table is left with
// a count of 2 and the map as it was.
void SetDisplayPalette(CPalId *palette);
// The palette the movie players select.
void SetCurrentPalette(CPalId *palette);
CPalId *GetCurrentPalette();
// The display palette's entry, or black when it gives none there.
XRGBColor GetDisplayPaletteColor(int32_t index);

// The display index nearest a colour, from the inverse colour map; 0 before the map exists.
uint8_t FindNearestDisplayIndex(const XRGBColor &color);
// Rebuilds the inverse colour map from the display colour table.
void RebuildInverseColorMap();
// Fills `table` ((1 << bits)^3 bytes, red most significant) with the index of the colour of
// `colors` (count triples red, green, blue) nearest each cell's centre; `distances` holds as
// many 32-bit values and is working space. bits is 1 to 8.
void BuildInverseColorMap(int32_t count, const uint8_t *colors, int32_t bits, uint32_t *distances,
                          uint8_t *table);

// The system's selection colours.
XRGBColor GetHighlightColor();
XRGBColor GetSystemHighlightTextColor();
// Black on a light selection text colour (brightness 50 or more), else white.
XRGBColor GetHighlightTextColor();
