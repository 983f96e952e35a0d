#pragma once
// What the application object and the modules of this layer ask of the layers above it.
//
// Starting the framework opens a resource archive; opening a module fades the screen, builds
// its panes and layers and installs its colours; closing one flushes the caches of fetchers,
// sets, sprites and sounds. All of that lives above the core (resources and colours in
// framework/media, panes and layers in the display layer, sounds in the sound layer), so the
// core reaches it through this one interface, which the program installs at start-up with
// SetFrameworkServices. The media layer's implementation does the resource, colour, fade and
// cache work; the pane work is the display layer's.
//
// Every operation has a harmless default, so the core runs (and its tests run) with nothing
// installed: no archive, no colours, no fade, no panes. Types named here are only declared;
// the core never looks inside them.

#include "framework/core/XRect.h"
#include "framework/core/XSize.h"

#include <cstdint>
#include <memory>

class XAnimationLayer;
class XBackgroundLayer;
class XCmdTarget;
class XColorTable;
class XFileSpec;
class XLayerPane;
class XStaticLayer;
class XTopPane;
class XWindow;

// One screen fade in progress (see ScreenFader): made, it has faded the screen to black;
// destroyed, it repaints the window while the palette is still black and fades back in.
class MScreenFade {
public:
    virtual ~MScreenFade() = default;
    // Whether a palette fader runs (a palette display); only then are colours restored.
    virtual bool HasPaletteFader() const = 0;
    // The colours the fade-in ends at.
    virtual void SetRestoreColors(const XColorTable &table) = 0;
};

// The layer stack BuildStandardLayers makes for a module's pane.
struct XModuleLayers {
    XBackgroundLayer *background = nullptr;
    XStaticLayer *staticLayer = nullptr;
    XAnimationLayer *animation = nullptr;
};

class MFrameworkServices {
public:
    virtual ~MFrameworkServices() = default;

    // The application's start and stop.
    // Puts a fetcher on the archive at the head of the resource chain.
    virtual void OpenArchive(const XFileSpec &) {}
    virtual void RegisterImageReaders() {}
    virtual void ReleaseAllFetchers() {}

    // A module's opening and closing.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    virtual void SetImageColorTranslation(bool) {}
    // Null when there is nothing to fade.
    virtual std::unique_ptr<MScreenFade> BeginScreenFade(XWindow *, int32_t) { return nullptr; }
    // A new colour table of the system palette, or null.
    virtual XColorTable *NewSystemColorTable() { return nullptr; }
    virtual void DeleteColorTable(XColorTable *) {}
    virtual bool SameColors(const XColorTable &a, const XColorTable &b) { return &a == &b; }
    // Installs the table's colours as the display palette.
    virtual void InstallDisplayPalette(const XColorTable &) {}
    // Installs a display palette of 256 black entries.
    virtual void InstallBlackPalette() {}
    // Makes the application's palette the display palette and the palette movies use.
    virtual void UseAppPaletteForDisplay() {}
    // The window's command chain continues in the module.
    virtual void AttachWindow(XWindow *, XCmdTarget *) {}
    // The size of the window's client area; false when there is none.
    virtual bool GetClientSize(XWindow *, XSize *) { return false; }
    virtual void SetClientSize(XWindow *, const XSize &) {}
    virtual XTopPane *NewTopPane(XWindow *, const XRect &) { return nullptr; }
    // Hides the top pane, unbinds it from its window and deletes it with its panes and layers.
    virtual void DestroyTopPane(XWindow *, XTopPane *) {}
    // Background, static and animation layers under the pane's own layer.
    virtual XModuleLayers BuildStandardLayers(XLayerPane *) { return {}; }
    // The layer pane at the top of the layer's stack redraws its damage at once.
    virtual void FlushDamage(XAnimationLayer *) {}
    // Stops the sound channels and drops unused sounds, sprites, sets and cached resources.
    virtual void ReleaseModuleCaches() {}
};

// The installed services, or harmless defaults when none are.
MFrameworkServices &GetFrameworkServices();
// Installs the services (null: the defaults); returns the previous ones. Not owned.
MFrameworkServices *SetFrameworkServices(MFrameworkServices *services);
