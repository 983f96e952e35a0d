/*
 * Ties a fade-out and the matching fade-in to the lifetime of one object. The constructor saves
 * the colours before it darkens anything, and the destructor plays them back. A null dc_ records
 * that the fade-out did not run and sends the destructor to the direct restore. The device context
 * and palette are held as plain pointers, so both must outlive the fader.
 */
#include "framework/media/CPalFader.h"

#include <algorithm>

namespace {

constexpr platform::PaletteEntry kBlackEntry{0, 0, 0, platform::PC_RESERVED};

// saved_ has 256 places, so a larger count is cut and a negative one becomes 0 before any copy.
int32_t Clamp256(int32_t count) {
    return std::clamp(count, 0, 256);
}

} // namespace

CPalFader::CPalFader(platform::DeviceContext *dc, platform::CPalette *palette, int32_t durationMs,
                     bool pump, const platform::PaletteEntry *restore, int32_t first, int32_t count)
    : CPalAnim(palette, durationMs, pump), dc_(dc), first_(first), count_(count) {
    const int32_t kept = Clamp256(count);
    if (restore != nullptr) {
        std::copy(restore, restore + kept, saved_.begin());
    } else if (palette_ != nullptr && palette_->HasHandle()) {
        palette_->GetPaletteEntries(static_cast<uint32_t>(std::max(first, 0)),
                                    static_cast<uint32_t>(kept), saved_.data());
    } else {
        saved_.fill(kBlackEntry);
    }
    // Interpolate is virtual, but during construction and destruction a class derived from this
    // one does not get its override called, so both fades use the version known here.
    if (!FadeToBlack(dc_, first, count)) {
        dc_ = nullptr;
    }
}

CPalFader::~CPalFader() {
    try {
        if (dc_ != nullptr) {
            FadeTo(dc_, saved_.data(), first_, count_);
        } else if (palette_ != nullptr) {
            palette_->AnimatePalette(static_cast<uint32_t>(std::max(first_, 0)),
                                     static_cast<uint32_t>(Clamp256(count_)), saved_.data());
        }
    } catch (...) {
        // Destructors never throw; the palette keeps the last colours set.
    }
}

bool CPalFader::FadeToBlack(platform::DeviceContext *dc, int32_t first, int32_t count) {
    std::array<platform::PaletteEntry, 256> black;
    black.fill(kBlackEntry);
    return Animate(dc, black.data(), first, count, 0, endStep_);
}

void CPalFader::SetRestoreColors(const XRGBColor *colors, int32_t count) {
    // Index k counts from first_: with first_ 10, colour 0 is for palette entry 10. Saved entries
    // past count keep their earlier colours.
    for (int32_t k = 0; k < Clamp256(count); ++k) {
        saved_[static_cast<size_t>(k)] = {colors[k].GetRed(), colors[k].GetGreen(),
                                          colors[k].GetBlue(), platform::PC_RESERVED};
    }
}
