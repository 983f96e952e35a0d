/*
 * Wraps a change of screen in a palette fade. The constructor makes the fader, then clears the
 * surface to index 0 and asks the host to present it; the destructor repaints the window and lets
 * the fader go. A null fader_ tells the destructor that no fade was started and nothing needs
 * repainting.
 */
#include "framework/media/ScreenFader.h"

#include "framework/media/XPaletteService.h"
#include "platform/Host.h"

ScreenFader::ScreenFader(MRefreshWindow *window, int32_t durationMs) : window_(window) {
    try {
        XPaletteService &service = GetPaletteService();
        if (service.HasPalette() &&
            (dc_.GetDeviceCaps(platform::RASTERCAPS) & platform::RC_PALETTE) != 0) {
            fader_ = std::make_unique<CPalFader>(&dc_, &service.GetPalette(), durationMs, false,
                                                 nullptr, 0, 256);
            const platform::Surface8 screen = dc_.GetSurface();
            dc_.FillSolidRect({0, 0, screen.width, screen.height}, 0);
            if (platform::Host *host = platform::GetHost()) {
                host->RequestPresent();
            }
        }
    } catch (...) {
        // A fade is decoration: the screen change goes ahead without it.
    }
}

ScreenFader::~ScreenFader() {
    try {
        if (fader_) {
            const uint32_t start = window_ != nullptr ? 0 : kRefreshActiveView;
            RefreshWindows(window_, start | kRefreshInvalidate | kRefreshUpdate, 1);
            // Must follow the repaint, because destroying the fader brings the colours back.
            fader_.reset();
        }
    } catch (...) {
    }
}
