#pragma once
// The application's palette: the one identity palette realised on the screen, into which each
// module installs its colours, shared by the fades and, through the display palette, by every
// new buffer. The shell's application object owns the service and hands its palette to the
// window DCs it gives out.

#include "framework/core/XRGBColor.h"
#include "framework/media/CPalId.h"
#include "platform/DeviceContext.h"

#include <cstdint>

class CDibG;

class XPaletteService {
public:
    XPaletteService() = default;
    XPaletteService(const XPaletteService &) = delete;
    XPaletteService &operator=(const XPaletteService &) = delete;

    // Installs 256 colours: entries 10-245 take the given colours (flagged to get system entries
    // of their own), the reserved ones the system's. An existing palette has its entries
    // replaced and animated; a new one is created. The palette is realised when asked or when it
    // was just created, and the screen buffer takes the new colours. Answers the number of
    // system entries the realisation changed.
    uint32_t InstallPalette(const XRGBColor *colors, bool realize);
    CPalId &GetPalette() { return palette_; }
    bool HasPalette() const { return palette_.IsCreated(); }
    // Selects the palette into the DC in the foreground, without realising it, and answers the
    // DC's previous palette; nothing (null) when there is no palette.
    platform::PaletteHandle SelectAppPalette(platform::DeviceContext &dc);

    // The buffer the window is drawn from, which follows every palette change; may be null.
    void SetScreenBuffer(CDibG *buffer) { screenBuffer_ = buffer; }

private:
    CPalId palette_;
    CDibG *screenBuffer_ = nullptr;
};

// The program's palette service.
XPaletteService &GetPaletteService();
