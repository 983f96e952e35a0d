#pragma once
// A palette fade through black: made, it saves the colours and fades them to black; destroyed,
// it fades back in to the saved colours, or to the new ones given meanwhile
// (SetRestoreColors). When the fade-out could not run (not a palette display), the colours are
// put back at once, without fading.

#include "framework/core/XRGBColor.h"
#include "framework/media/CPalAnim.h"

#include <array>
#include <cstdint>

class CPalFader : public CPalAnim {
public:
    // `restore`, when given, holds the `count` colours to come back to; otherwise they are read
    // from the palette (black when it has none) before anything fades.
    CPalFader(platform::DeviceContext *dc, platform::CPalette *palette, int32_t durationMs,
              bool pump, const platform::PaletteEntry *restore, int32_t first, int32_t count);
    ~CPalFader() override;

    bool FadeToBlack(platform::DeviceContext *dc, int32_t first, int32_t count);
    // The colours to fade in to: colour k becomes saved entry k (flagged PC_RESERVED).
    void SetRestoreColors(const XRGBColor *colors, int32_t count);

    // Whether the fade-out ran (a fade-in will follow).
    bool IsFaded() const { return dc_ != nullptr; }
    const std::array<platform::PaletteEntry, 256> &GetSavedEntries() const { return saved_; }

private:
    platform::DeviceContext *dc_;
    std::array<platform::PaletteEntry, 256> saved_{};
    int32_t first_;
    int32_t count_;
};
