/*
 * Keeps one application palette and passes each new set of colours to it and to the screen buffer,
 * if there is one. The first InstallPalette creates and realizes the palette; later calls update
 * it in place and realize only on request. SelectAppPalette has nothing to select before a palette
 * has been created.
 */
#include "framework/media/XPaletteService.h"

#include "framework/media/CDibG.h"

uint32_t XPaletteService::InstallPalette(const XRGBColor *colors, bool realize) {
    platform::LogPalette log;
    // Entries 10 to 245 come from the caller, 236 in all; PC_RESERVED is what allows
    // AnimatePalette to change them later.
    for (uint32_t i = 10; i <= 245; ++i) {
        log.entries[i] =
            platform::PaletteEntry{colors[i].GetRed(), colors[i].GetGreen(), colors[i].GetBlue(),
                                   platform::PC_RESERVED | platform::PC_NOCOLLAPSE};
    }
    MakeIdentityPalette(log);

    bool created = false;
    if (palette_.IsCreated()) {
        palette_.SetPaletteEntries(0, 256, log.entries.data());
        platform::DeviceContext desktop;
        desktop.SelectPalette(palette_.GetHandle(), false);
        palette_.AnimatePalette(0, 256, log.entries.data());
    } else {
        created = palette_.CreatePalette(log);
    }
    uint32_t result = 0;
    if (realize || created) {
        platform::DeviceContext window;
        window.SelectPalette(palette_.GetHandle(), false);
        result = window.RealizePalette();
    }
    if (screenBuffer_ != nullptr) {
        screenBuffer_->SetColors(0, 256, log.entries.data());
    }
    return result;
}

platform::PaletteHandle XPaletteService::SelectAppPalette(platform::DeviceContext &dc) {
    if (!palette_.IsCreated()) {
        return nullptr;
    }
    return dc.SelectPalette(palette_.GetHandle(), false);
}

XPaletteService &GetPaletteService() {
    static XPaletteService service;
    return service;
}
