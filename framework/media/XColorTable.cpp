#include "framework/media/XColorTable.h"

#include "framework/core/NumberText.h"
#include "framework/core/XException.h"
#include "framework/core/XPrefs.h"
#include "framework/core/XString.h"
#include "framework/media/CPalId.h"
#include "framework/media/XResourceReaderList.h"
#include "platform/PaletteDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The program-wide change seed counter.
int32_t gNextSeed = 1;

double gGamma = 0.0;

CPalId *gDisplayPalette = nullptr;
CPalId *gCurrentPalette = nullptr;

constexpr int32_t kInverseMapBits = 5;

std::vector<uint8_t> &InverseMap() {
    static std::vector<uint8_t> map;
    return map;
}

constexpr uint32_t kGammaSection = 30002; // "General"
constexpr const char *kGammaKey = "Gamma Correction";

} // namespace

// ---- XColorTable ----------------------------------------------------------------------------

XColorTable::XColorTable() : count_(kMaxColors) {
    platform::PaletteEntry system[kMaxColors];
    const uint32_t n =
        platform::PaletteDisplay::Instance().GetSystemPaletteEntries(0, kMaxColors, system);
    for (uint32_t i = 0; i < n; ++i) {
        entries_[i] = XRGBColor(system[i].red, system[i].green, system[i].blue);
    }
    TakeNewSeed();
}

XColorTable::XColorTable(int32_t id) {
    const std::unique_ptr<XColorsInitter> initter = FindColorsInitter(id);
    TakeNewSeed();
    initter->Fill(*this);
}

XColorTable::XColorTable(const XColorTable &other) {
    *this = other;
}

XColorTable &XColorTable::operator=(const XColorTable &other) {
    if (this != &other) {
        std::copy_n(other.entries_, std::max<int16_t>(other.count_, 0), entries_);
        count_ = other.count_;
        seed_ = other.seed_;
    }
    return *this;
}

XRGBColor XColorTable::GetEntry(int32_t index) const {
    return index >= 0 && index < kMaxColors ? entries_[index] : kBlack;
}

void XColorTable::TakeNewSeed() {
    seed_ = gNextSeed;
    gNextSeed = static_cast<int32_t>(static_cast<uint32_t>(gNextSeed) + 1u);
}

void XColorTable::SetCount(int32_t n) {
    // A table holds at most 256 colours; a larger count would let SetEntry write past them.
    n = std::clamp<int32_t>(n, 0, kMaxColors);
    if (n != count_) {
        count_ = static_cast<int16_t>(n);
        TakeNewSeed();
    }
}

void XColorTable::SetEntry(int32_t index, const XRGBColor &color) {
    if (index >= 0 && index < count_ && !(entries_[index] == color)) {
        entries_[index] = color;
        TakeNewSeed();
    }
}

void XColorTable::SetColors(const XRGBColor *colors, int32_t n, int32_t seed) {
    SetCount(n);
    for (int32_t i = 0; i < count_; ++i) {
        SetEntry(i, colors[i]);
    }
    SetSeed(seed);
}

void XColorTable::SetSeed(int32_t seed) {
    if (seed != 0) {
        seed_ = seed;
    }
}

int XColorTable::Compare(const XColorTable &other) const {
    if (other.count_ < count_) {
        return 1;
    }
    if (other.count_ > count_) {
        return -1;
    }
    if (seed_ == other.seed_) {
        return 0;
    }
    for (int32_t i = 0; i < count_; ++i) {
        if (const int c = XRGBColor::ComparePacked(entries_[i], other.entries_[i]); c != 0) {
            return c;
        }
    }
    return 0;
}

void XColorTable::ApplyGamma(double gamma) {
    if (gamma == 1.0) {
        return;
    }
    for (int32_t i = 10; i < count_ - 20; ++i) {
        XRGBColor color = entries_[i];
        color.GammaCorrect(gamma);
        SetEntry(i, color);
    }
}

// ---- Colours initters ---------------------------------------------------------------------

namespace {

XResourceReaderList<std::unique_ptr<XColorsInitter>> &ColorsInitters() {
    static XResourceReaderList<std::unique_ptr<XColorsInitter>> list;
    return list;
}

} // namespace

void RegisterColorsInitter(uint32_t type, ColorsInitterCreator creator) {
    ColorsInitters().Register(type, creator);
}

void DeleteColorsInitters() {
    ColorsInitters().DeleteAll();
}

std::unique_ptr<XColorsInitter> FindColorsInitter(int32_t id) {
    std::unique_ptr<XColorsInitter> initter = ColorsInitters().Create(id);
    if (!initter) {
        throw CResourceException("No palette resource has the id " + std::to_string(id));
    }
    return initter;
}

// ---- Gamma ----------------------------------------------------------------------------------

double GetGamma() {
    if (gGamma == 0.0 || std::isnan(gGamma)) {
        LoadGamma();
    }
    return gGamma;
}

void SetGamma(double gamma) {
    gGamma = gamma;
}

void LoadGamma() {
    const XString text =
        GetAppPrefs().GetStringPref(kGammaSection, XString(kGammaKey), XString("1.4"));
    const double value = StrToDouble(text, ' ');
    gGamma = (value == 0.0 || std::isnan(value)) ? kGeneralDefaultGamma : value;
}

// ---- Display palette and inverse map ----------------------------------------------------------

XColorTable &GetDisplayColorTable() {
    static XColorTable table;
    return table;
}

CPalId *GetDisplayPalette() {
    return gDisplayPalette;
}

void SetCurrentPalette(CPalId *palette) {
    gCurrentPalette = palette;
}

CPalId *GetCurrentPalette() {
    return gCurrentPalette;
}

void SetDisplayPalette(CPalId *palette) {
    gDisplayPalette = palette;
    XColorTable &table = GetDisplayColorTable();
    table.SetCount(2);
    if (palette == nullptr || !palette->IsCreated()) {
        return;
    }
    platform::PaletteEntry entries[256];
    const uint32_t n = palette->GetPaletteEntries(0, 256, entries);
    if (n > 0) {
        table.SetCount(static_cast<int32_t>(n));
        for (uint32_t i = 0; i < n; ++i) {
            table.SetEntry(static_cast<int32_t>(i),
                           XRGBColor(entries[i].red, entries[i].green, entries[i].blue));
        }
    }
    RebuildInverseColorMap();
}

XRGBColor GetDisplayPaletteColor(int32_t index) {
    platform::PaletteEntry entry;
    if (gDisplayPalette == nullptr || index < 0 ||
        gDisplayPalette->GetPaletteEntries(static_cast<uint32_t>(index), 1, &entry) != 1) {
        return kBlack;
    }
    return XRGBColor(entry.red, entry.green, entry.blue);
}

uint8_t FindNearestDisplayIndex(const XRGBColor &color) {
    const std::vector<uint8_t> &map = InverseMap();
    if (map.empty()) {
        return 0;
    }
    return map[((color.GetRed() >> 3) << 10) + ((color.GetGreen() >> 3) << 5) +
               (color.GetBlue() >> 3)];
}

void RebuildInverseColorMap() {
    constexpr size_t cells = size_t{1} << (3 * kInverseMapBits);
    const XColorTable &table = GetDisplayColorTable();
    const int32_t count = table.GetCount();
    std::vector<uint8_t> &map = InverseMap();
    map.resize(cells);
    std::vector<uint32_t> distances(cells);
    std::vector<uint8_t> colors(static_cast<size_t>(std::max(count, 0)) * 3);
    for (int32_t i = 0; i < count; ++i) {
        const XRGBColor c = table.GetEntry(i);
        colors[static_cast<size_t>(i) * 3] = c.GetRed();
        colors[static_cast<size_t>(i) * 3 + 1] = c.GetGreen();
        colors[static_cast<size_t>(i) * 3 + 2] = c.GetBlue();
    }
    BuildInverseColorMap(count, colors.data(), kInverseMapBits, distances.data(), map.data());
}

namespace {

// One colour's walk over the cells of the inverse map.
//
// Along a row of cells (fixed red and green) the cells a colour wins, those where its distance
// is below the stored one, form one run: they are the row's points inside a convex region (the
// intersection of the half-spaces where it is nearer than each earlier colour). So a row is
// walked from the colour's own blue cell outward, in each direction up to the first cell lost
// after one was won, carrying the squared distance by first and second differences.
//
// Rows and slices are different: a thin region can miss the cell centres of one row and hit
// those of the next, so stopping at the first row that wins nothing would leave cells to the
// wrong colour. Rows and slices are therefore walked outward from the colour's own cell for as
// long as the nearest cell of the row (slice) is nearer than the farthest stored distance of
// its slice (of the whole map): beyond that, no cell can be won, and the least distance only
// grows outward. A row whose nearest cell is no nearer than the farthest stored distance of that
// row is skipped. The maxima are kept per row, per slice and for the map.
class InverseMapWalk {
public:
    InverseMapWalk(int32_t bits, uint32_t *distances, uint8_t *table)
        : bits_(bits), n_(1 << bits), width_(1 << (8 - bits)), distances_(distances), table_(table),
          rowMax_(static_cast<size_t>(n_) * n_, UINT32_MAX),
          sliceMax_(static_cast<size_t>(n_), UINT32_MAX) {}

    void Add(uint8_t index, int32_t red, int32_t green, int32_t blue) {
        index_ = index;
        value_[0] = red;
        value_[1] = green;
        value_[2] = blue;
        start_[0] = red >> (8 - bits_);
        start_[1] = green >> (8 - bits_);
        start_[2] = blue >> (8 - bits_);
        // The least blue and green parts of the distance: those of the colour's own cells.
        const uint32_t nearestRest =
            static_cast<uint32_t>(Square(1, start_[1]) + Square(2, start_[2]));
        for (int32_t direction : {1, -1}) {
            for (int32_t r = direction > 0 ? start_[0] : start_[0] - 1; r >= 0 && r < n_;
                 r += direction) {
                if (static_cast<uint32_t>(Square(0, r)) + nearestRest >= mapMax_) {
                    break;
                }
                Slice(r);
            }
        }
        mapMax_ = *std::max_element(sliceMax_.begin(), sliceMax_.end());
    }

private:
    // Squared distance along one channel from the value to the centre of cell k.
    int32_t Square(int channel, int32_t k) const {
        const int32_t d = value_[channel] - (k * width_ + width_ / 2);
        return d * d;
    }

    void Slice(int32_t r) {
        const uint32_t sliceMax = sliceMax_[static_cast<size_t>(r)];
        const int32_t redPart = Square(0, r);
        const int32_t nearestBlue = Square(2, start_[2]);
        bool changed = false;
        for (int32_t direction : {1, -1}) {
            for (int32_t g = direction > 0 ? start_[1] : start_[1] - 1; g >= 0 && g < n_;
                 g += direction) {
                const uint32_t nearest =
                    static_cast<uint32_t>(redPart + Square(1, g) + nearestBlue);
                if (nearest >= sliceMax) {
                    break;
                }
                const size_t row =
                    static_cast<size_t>(r) * static_cast<size_t>(n_) + static_cast<size_t>(g);
                if (nearest < rowMax_[row] && Row(r, g, redPart + Square(1, g))) {
                    changed = true;
                }
            }
        }
        if (changed) {
            const auto first = rowMax_.begin() + static_cast<ptrdiff_t>(r) * n_;
            sliceMax_[static_cast<size_t>(r)] = *std::max_element(first, first + n_);
        }
    }

    // Walks one row; true when the colour won a cell of it.
    bool Row(int32_t r, int32_t g, int32_t base) {
        const size_t rowStart =
            (static_cast<size_t>(r) << (2 * bits_)) + (static_cast<size_t>(g) << bits_);
        const int32_t b0 = start_[2];
        const int32_t x2 = width_ * width_;
        const int32_t v = value_[2];
        bool wonAny = false;

        // Upward from b0: first difference 2 (x^2 (k + 1) - v x), second difference 2 x^2.
        int32_t d = base + Square(2, b0);
        int32_t step = 2 * (x2 * (b0 + 1) - v * width_);
        const bool startWon = Visit(rowStart + static_cast<size_t>(b0), d);
        bool won = startWon;
        for (int32_t b = b0 + 1; b < n_; ++b) {
            d += step;
            step += 2 * x2;
            if (Visit(rowStart + static_cast<size_t>(b), d)) {
                won = true;
            } else if (won) {
                break;
            }
        }
        wonAny = won;
        // Downward from b0 - 1: from cell k to k - 1 the distance changes by 2 (v x - x^2 k).
        won = startWon;
        d = base + Square(2, b0);
        step = 2 * (v * width_ - x2 * b0);
        for (int32_t b = b0 - 1; b >= 0; --b) {
            d += step;
            step += 2 * x2;
            if (Visit(rowStart + static_cast<size_t>(b), d)) {
                won = true;
                wonAny = true;
            } else if (won) {
                break;
            }
        }
        if (wonAny) {
            const uint32_t *row = distances_ + rowStart;
            rowMax_[static_cast<size_t>(r) * static_cast<size_t>(n_) + static_cast<size_t>(g)] =
                *std::max_element(row, row + n_);
        }
        return wonAny;
    }

    bool Visit(size_t cell, int32_t distance) {
        const uint32_t d = static_cast<uint32_t>(distance);
        if (d < distances_[cell]) {
            distances_[cell] = d;
            table_[cell] = index_;
            return true;
        }
        return false;
    }

    const int32_t bits_;
    const int32_t n_;
    const int32_t width_;
    uint32_t *const distances_;
    uint8_t *const table_;
    std::vector<uint32_t> rowMax_;   // farthest stored distance of each row
    std::vector<uint32_t> sliceMax_; // of each slice
    uint32_t mapMax_ = UINT32_MAX;   // of the map
    uint8_t index_ = 0;
    int32_t value_[3] = {};
    int32_t start_[3] = {};
};

} // namespace

void BuildInverseColorMap(int32_t count, const uint8_t *colors, int32_t bits, uint32_t *distances,
                          uint8_t *table) {
    if (bits < 1 || bits > 8 || distances == nullptr || table == nullptr) {
        return;
    }
    const size_t cells = size_t{1} << (3 * bits);
    std::fill_n(distances, cells, UINT32_MAX);
    std::fill_n(table, cells, 0);
    InverseMapWalk walk(bits, distances, table);
    for (int32_t i = 0; i < count && i < 256; ++i) {
        walk.Add(static_cast<uint8_t>(i), colors[i * 3], colors[i * 3 + 1], colors[i * 3 + 2]);
    }
}

// ---- System colours -------------------------------------------------------------------------

XRGBColor GetHighlightColor() {
    return XRGBColor::FromColorRef(platform::GetSysColor(platform::COLOR_HIGHLIGHT));
}

XRGBColor GetSystemHighlightTextColor() {
    return XRGBColor::FromColorRef(platform::GetSysColor(platform::COLOR_HIGHLIGHTTEXT));
}

XRGBColor GetHighlightTextColor() {
    return GetSystemHighlightTextColor().Brightness() >= 50 ? kBlack : kWhite;
}
