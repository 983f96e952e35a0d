#include "framework/media/ScreenFader.h"

#include "framework/media/XPaletteService.h"
#include "platform/Host.h"

namespace {

ScreenFader::WindowUpdater gUpdater = nullptr;

} // namespace

ScreenFader::ScreenFader(XWindow *window, int32_t durationMs) : window_(window) {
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
            if (gUpdater != nullptr) {
                gUpdater(window_);
            }
            fader_.reset();
        }
    } catch (...) {
    }
}

ScreenFader::WindowUpdater ScreenFader::SetWindowUpdater(WindowUpdater updater) {
    const WindowUpdater previous = gUpdater;
    gUpdater = updater;
    return previous;
}
