/*
 * Holds up to 256 colour entries that can be read, replaced, animated and searched for the nearest
 * colour. CPalette owns a share of a PaletteObject and forwards to it, answering 0 or doing
 * nothing while it has none. Ranges are cut to the entries that exist. Of the calls that change
 * colours, only Animate tells the display, and only for a foreground palette.
 */
#include "platform/Palette.h"

#include "platform/PaletteDisplay.h"

#include <algorithm>

namespace platform {

PaletteObject::PaletteObject(const LogPalette &logPalette)
    : entries_(logPalette.entries.begin(),
               logPalette.entries.begin() + std::min<size_t>(logPalette.numEntries, 256)) {
    // Starts with each entry mapped to its own number, so SystemIndexOf has an answer from the
    // beginning.
    for (uint32_t i = 0; i < 256; ++i) {
        systemIndex_[i] = static_cast<uint8_t>(i);
    }
}

uint32_t PaletteObject::GetEntries(uint32_t start, uint32_t count, PaletteEntry *out) const {
    if (out == nullptr || start >= entries_.size()) {
        return 0;
    }
    // With 256 entries, a start of 250 and a count of 10, this gives 6. The check above keeps the
    // subtraction from wrapping.
    const uint32_t n = std::min<uint32_t>(count, GetEntryCount() - start);
    std::copy_n(entries_.begin() + start, n, out);
    return n;
}

uint32_t PaletteObject::SetEntries(uint32_t start, uint32_t count, const PaletteEntry *in) {
    if (in == nullptr || start >= entries_.size()) {
        return 0;
    }
    const uint32_t n = std::min<uint32_t>(count, GetEntryCount() - start);
    std::copy_n(in, n, entries_.begin() + start);
    return n;
}

void PaletteObject::Animate(uint32_t start, uint32_t count, const PaletteEntry *in) {
    if (in == nullptr || start >= entries_.size()) {
        return;
    }
    const uint32_t n = std::min<uint32_t>(count, GetEntryCount() - start);
    for (uint32_t k = 0; k < n; ++k) {
        PaletteEntry &entry = entries_[start + k];
        // Entries without PC_RESERVED keep their colour but still use up their place in `in`, so
        // in[k] belongs to entry start + k. The flags aren't copied, so a reserved entry stays
        // reserved.
        if ((entry.flags & PC_RESERVED) != 0) {
            entry.red = in[k].red;
            entry.green = in[k].green;
            entry.blue = in[k].blue;
        }
    }
    if (foreground_) {
        PaletteDisplay::Instance().OnAnimate(*this, start, n);
    }
}

uint8_t PaletteObject::SystemIndexOf(uint32_t index) const {
    return systemIndex_[index & 255];
}

bool CPalette::CreatePalette(const LogPalette &logPalette) {
    // Refusing before the handle is replaced leaves an earlier palette in place.
    if (logPalette.numEntries == 0 || logPalette.numEntries > 256) {
        return false;
    }
    handle_ = std::make_shared<PaletteObject>(logPalette);
    return true;
}

bool CPalette::DeleteObject() {
    const bool had = handle_ != nullptr;
    // Gives up only this share; the palette lives on while another holder remains.
    handle_.reset();
    return had;
}

uint32_t CPalette::GetEntryCount() const {
    return handle_ ? handle_->GetEntryCount() : 0;
}

uint32_t CPalette::GetPaletteEntries(uint32_t start, uint32_t count, PaletteEntry *out) const {
    return handle_ ? handle_->GetEntries(start, count, out) : 0;
}

uint32_t CPalette::SetPaletteEntries(uint32_t start, uint32_t count, const PaletteEntry *in) {
    return handle_ ? handle_->SetEntries(start, count, in) : 0;
}

void CPalette::AnimatePalette(uint32_t start, uint32_t count, const PaletteEntry *in) {
    if (handle_) {
        handle_->Animate(start, count, in);
    }
}

uint32_t CPalette::GetNearestPaletteIndex(uint32_t colorRef) const {
    if (!handle_ || handle_->GetEntryCount() == 0) {
        return 0;
    }
    std::vector<PaletteEntry> entries(handle_->GetEntryCount());
    handle_->GetEntries(0, handle_->GetEntryCount(), entries.data());
    // Red is the lowest byte: 0x00FF8000 means red 0, green 128, blue 255.
    return NearestEntry(entries.data(), static_cast<uint32_t>(entries.size()),
                        static_cast<uint8_t>(colorRef), static_cast<uint8_t>(colorRef >> 8),
                        static_cast<uint8_t>(colorRef >> 16));
}

uint32_t NearestEntry(const PaletteEntry *entries, uint32_t count, uint8_t red, uint8_t green,
                      uint8_t blue) {
    uint32_t best = 0;
    int32_t bestDistance = INT32_MAX;
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t dr = entries[i].red - red;
        const int32_t dg = entries[i].green - green;
        const int32_t db = entries[i].blue - blue;
        const int32_t distance = dr * dr + dg * dg + db * db;
        // Strictly less, so the lowest index wins a tie. The largest distance, 3 × 255² = 195075,
        // fits easily, and an empty list gives 0.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace platform
