#pragma once
// ScreenFader: the scoped fade a module puts around a change of screen.
//
// Made, it fades the application's palette to black and blanks the window; the caller builds
// the new screen meanwhile (and may give the fader the new colours through GetFader). Destroyed,
// it repaints the window while the palette is still black and fades in. On a display without a
// palette, or before the application has a palette, it does nothing at all: no black frame and
// no delay. Nothing it does throws.
//
// The window here is the whole display surface; it is repainted through MRefreshWindow: the
// window given, else the main frame's active view (SetRefreshRoots).

#include "framework/media/CPalFader.h"
#include "framework/media/MRefreshWindow.h"
#include "platform/DeviceContext.h"

#include <cstdint>
#include <memory>

class ScreenFader {
public:
    // `window` (not owned) is repainted at the end; null for the active view.
    ScreenFader(MRefreshWindow *window, int32_t durationMs);
    ~ScreenFader();
    ScreenFader(const ScreenFader &) = delete;
    ScreenFader &operator=(const ScreenFader &) = delete;

    // The palette fader, or null when nothing fades.
    CPalFader *GetFader() const { return fader_.get(); }

private:
    MRefreshWindow *window_;
    platform::DeviceContext dc_;
    std::unique_ptr<CPalFader> fader_;
};
