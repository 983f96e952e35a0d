#pragma once
// ScreenFader: the scoped fade a module puts around a change of screen.
//
// Made, it fades the application's palette to black and blanks the window; the caller builds
// the new screen meanwhile (and may give the fader the new colours through GetFader). Destroyed,
// it repaints the window while the palette is still black and fades in. On a display without a
// palette, or before the application has a palette, it does nothing at all: no black frame and
// no delay. Nothing it does throws.
//
// The window here is the whole display surface; repainting it is the framework window's work,
// which the layer that owns the window installs with SetWindowUpdater.

#include "framework/media/CPalFader.h"
#include "platform/DeviceContext.h"

#include <cstdint>
#include <memory>

class XWindow;

class ScreenFader {
public:
    using WindowUpdater = void (*)(XWindow *window);

    ScreenFader(XWindow *window, int32_t durationMs);
    ~ScreenFader();
    ScreenFader(const ScreenFader &) = delete;
    ScreenFader &operator=(const ScreenFader &) = delete;

    // The palette fader, or null when nothing fades.
    CPalFader *GetFader() const { return fader_.get(); }

    // Installs the immediate repaint of a window (null: none); returns the previous one.
    static WindowUpdater SetWindowUpdater(WindowUpdater updater);

private:
    XWindow *window_;
    platform::DeviceContext dc_;
    std::unique_ptr<CPalFader> fader_;
};
