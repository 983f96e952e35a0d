/*
 * Keeps a buffer of 8-bit pixels and the 256-colour table that gives them meaning, joining the two
 * only when true colours are asked for. RealizePalette fills the table and stores in the palette
 * object which system entry each logical entry landed on. OnAnimate later follows that stored
 * mapping to recolour entries, so pixels already drawn change without being touched. The
 * foreground owner is recorded twice, by a weak pointer here and by a flag in the palette object,
 * and the two must change together.
 */
#include "platform/PaletteDisplay.h"

#include <algorithm>

namespace platform {

namespace {

constexpr PaletteEntry Static(uint8_t r, uint8_t g, uint8_t b) {
    return PaletteEntry{r, g, b, 0};
}

// Static colour slot (0-19) of system entry i, or -1 for a free entry.
int StaticSlot(uint32_t i) {
    if (i < PaletteDisplay::kFirstFree) {
        return static_cast<int>(i);
    }
    if (i > PaletteDisplay::kLastFree) {
        // The upper statics continue the slot numbers: entry 246 gives 246 - 246 + 10 = 10, entry
        // 255 gives 19.
        return static_cast<int>(i - (PaletteDisplay::kLastFree + 1) + 10);
    }
    return -1;
}

} // namespace

const std::array<PaletteEntry, 20> PaletteDisplay::kStaticColors = {
    Static(0, 0, 0),       Static(128, 0, 0),     Static(0, 128, 0),     Static(128, 128, 0),
    Static(0, 0, 128),     Static(128, 0, 128),   Static(0, 128, 128),   Static(192, 192, 192),
    Static(192, 220, 192), Static(166, 202, 240), Static(255, 251, 240), Static(160, 160, 164),
    Static(128, 128, 128), Static(255, 0, 0),     Static(0, 255, 0),     Static(255, 255, 0),
    Static(0, 0, 255),     Static(255, 0, 255),   Static(0, 255, 255),   Static(255, 255, 255),
};

PaletteDisplay &PaletteDisplay::Instance() {
    static PaletteDisplay display;
    return display;
}

void PaletteDisplay::Reset(int32_t width, int32_t height) {
    paletteDevice_ = true;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // May reallocate, so a Surface8 or Pixels() pointer obtained before a Reset must be fetched
    // again.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    for (uint32_t i = 0; i < kPaletteSize; ++i) {
        const int slot = StaticSlot(i);
        system_[i] = slot >= 0 ? kStaticColors[static_cast<size_t>(slot)] : PaletteEntry{};
    }
    if (PaletteHandle old = foreground_.lock()) {
        old->foreground_ = false;
    }
    foreground_.reset();
}

Surface8 PaletteDisplay::GetSurface() {
    return Surface8{pixels_.data(), width_, height_, width_};
}

uint32_t PaletteDisplay::GetSystemPaletteEntries(uint32_t start, uint32_t count,
                                                 PaletteEntry *out) const {
    if (out == nullptr || start >= kPaletteSize) {
        return 0;
    }
    // With start below 256 the subtraction cannot wrap: start 250 and count 10 copy 6 entries.
    const uint32_t n = std::min(count, kPaletteSize - start);
    std::copy_n(system_.begin() + start, n, out);
    return n;
}

uint32_t PaletteDisplay::RealizePalette(const PaletteHandle &palette, bool background) {
    if (!palette) {
        return 0;
    }
    PaletteObject &object = *palette;
    const uint32_t n = object.GetEntryCount();
    if (background) {
        for (uint32_t i = 0; i < n; ++i) {
            const PaletteEntry &e = object.entries_[i];
            object.systemIndex_[i] = NearestSystemIndex(e.red, e.green, e.blue);
        }
        object.realized_ = true;
        return 0;
    }

    // The foreground palette takes every free entry; the previous owner loses them.
    if (PaletteHandle old = foreground_.lock(); old && old != palette) {
        old->foreground_ = false;
    }
    // Marks the free entries filled by this pass. Colours left there by an earlier palette are not
    // matched, since a later entry of this pass may overwrite them.
    std::array<bool, 256> taken{};
    uint32_t nextFree = kFirstFree;
    uint32_t changed = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const PaletteEntry &e = object.entries_[i];
        const bool ownEntry = (e.flags & (PC_RESERVED | PC_NOCOLLAPSE)) != 0;
        int match = -1;
        if (!ownEntry) {
            auto same = [&](uint32_t j) {
                return system_[j].red == e.red && system_[j].green == e.green &&
                       system_[j].blue == e.blue;
            };
            // An unflagged (255, 0, 0), for example, equals static slot 13 and settles on system
            // entry 249, using up no free entry.
            for (uint32_t j = 0; j < kPaletteSize && match < 0; ++j) {
                if (StaticSlot(j) >= 0 && same(j)) {
                    match = static_cast<int>(j);
                }
            }
            for (uint32_t j = kFirstFree; j <= kLastFree && match < 0; ++j) {
                if (taken[j] && same(j)) {
                    match = static_cast<int>(j);
                }
            }
        }
        if (match < 0 && nextFree <= kLastFree) {
            match = static_cast<int>(nextFree++);
            taken[static_cast<size_t>(match)] = true;
            PaletteEntry &target = system_[static_cast<size_t>(match)];
            const PaletteEntry colour{e.red, e.green, e.blue, 0};
            // Entries of system_ carry flags 0, as does `colour`, so this compares colours alone.
            // Realising an unchanged palette twice in a row answers 0 the second time.
            if (!(target == colour)) {
                target = colour;
                ++changed;
            }
        }
        if (match < 0) {
            // The free entries ran out: the nearest colour among those in use.
            uint32_t best = 0;
            int32_t bestDistance = INT32_MAX;
            for (uint32_t j = 0; j < kPaletteSize; ++j) {
                if (StaticSlot(j) < 0 && !taken[j]) {
                    continue;
                }
                const int32_t dr = system_[j].red - e.red;
                const int32_t dg = system_[j].green - e.green;
                const int32_t db = system_[j].blue - e.blue;
                // At most 3 * 255 * 255 = 195075, well inside int32_t. The strict comparison below
                // keeps the lowest index on a tie.
                const int32_t d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = j;
                }
            }
            match = static_cast<int>(best);
        }
        object.systemIndex_[i] = static_cast<uint8_t>(match);
    }
    object.realized_ = true;
    object.foreground_ = true;
    foreground_ = palette;
    return changed;
}

// Copies colours out of entries_, so the new ones must be there before the call, and the mapping
// must come from an earlier realisation.
void PaletteDisplay::OnAnimate(const PaletteObject &palette, uint32_t start, uint32_t count) {
    for (uint32_t i = start; i < start + count && i < palette.GetEntryCount(); ++i) {
        const PaletteEntry &e = palette.entries_[i];
        const uint8_t target = palette.systemIndex_[i];
        // A reserved entry can map to a static colour if the free entries had run out or after a
        // background realisation; the static colour then stays as it is.
        if ((e.flags & PC_RESERVED) != 0 && StaticSlot(target) < 0) {
            system_[target] = PaletteEntry{e.red, e.green, e.blue, 0};
        }
    }
}

uint8_t PaletteDisplay::NearestStaticIndex(uint8_t red, uint8_t green, uint8_t blue) const {
    const uint32_t slot = NearestEntry(kStaticColors.data(), 20, red, green, blue);
    return static_cast<uint8_t>(slot < 10 ? slot : slot - 10 + kLastFree + 1);
}

// Searches the free entries too, unused black ones included. Ties go to the lowest index, so black
// gives static entry 0, not 10.
uint8_t PaletteDisplay::NearestSystemIndex(uint8_t red, uint8_t green, uint8_t blue) const {
    return static_cast<uint8_t>(NearestEntry(system_.data(), kPaletteSize, red, green, blue));
}

std::array<uint32_t, 256> PaletteDisplay::RgbLookup() const {
    std::array<uint32_t, 256> lookup{};
    for (uint32_t i = 0; i < kPaletteSize; ++i) {
        lookup[i] = (uint32_t{system_[i].red} << 16) | (uint32_t{system_[i].green} << 8) |
                    uint32_t{system_[i].blue};
    }
    return lookup;
}

void PaletteDisplay::ToRgb(std::vector<uint32_t> &out) const {
    const std::array<uint32_t, 256> lookup = RgbLookup();
    out.resize(pixels_.size());
    std::transform(pixels_.begin(), pixels_.end(), out.begin(),
                   [&](uint8_t v) { return lookup[v]; });
}

// COLORREFs hold blue in the high byte, unlike the 0x00RRGGBB of RgbLookup. The three listed
// colours equal static slots 4, 19 and 7; another index gives black.
uint32_t GetSysColor(int index) {
    switch (index) {
    case COLOR_HIGHLIGHT:
        return 0x800000; // navy: red 0, green 0, blue 128
    case COLOR_HIGHLIGHTTEXT:
        return 0xFFFFFF;
    case COLOR_BTNFACE:
        return 0xC0C0C0;
    default:
        return 0;
    }
}

} // namespace platform
