#pragma once
// XModule: one screen of the program (the island hub, each activity, the adult options).
//
// Exactly one module is open at a time; the application switches them (XApplication). While
// open, a module owns what its screen needs: the window's top pane with the module's layer pane
// and its stack of background, static and animation layers, and the colour table that is the
// display palette. Its command chain runs window, module, application.
//
// Opening builds all of this behind a fade through black, in a fixed order: the module's
// resources, its colours, the top pane, the layers; then the module becomes the current
// command target, initialises, redraws, and the fade ends on its colours before it starts.
// Any failure on the way closes the module again before the exception goes on, so the
// application can reopen the previous one. Closing gives up the target role, stops scanning,
// empties the undo history, deletes the top pane with everything on it and flushes the caches
// of sounds, sprites, sets and fetchers; errors while closing are dropped, so a module can
// always be closed.
//
// Subclasses override the hooks: OpenResources, CreatePane (required), CreatePalette,
// Initialize, Start, CanOpen and CanLeave. The panes, layers, colours and fades come from the
// layers above the core through MFrameworkServices. The destructor does not close the module:
// whoever deletes an open module closes it first.

#include "framework/core/MFrameworkServices.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <memory>

class XModule : public XCmdTarget {
public:
    static constexpr int32_t kFadeMs = 500;

    XModule(XWindow *window, int32_t moduleId);
    ~XModule() override;

    int CanBeTarget() override { return 1; }

    virtual void Open();
    virtual void Close();
    // 0 refuses to open: the module is deleted unopened.
    virtual int CanOpen() { return 1; }
    // 0 refuses a module switch and quitting.
    virtual int CanLeave() { return 1; }
    virtual void SetFadeOnOpen(int fade) { fadeOnOpen_ = fade; }
    // Runs once the layers exist and the module is the current target.
    virtual void Initialize() {}
    // Stops scanning and empties the command queue's undo and redo lists.
    virtual void Stop();
    virtual void AttachScanning();
    // Called by Open in place of the fade-in when the fade flag is clear.
    virtual void ShowUnfaded() {}
    // The last step of Open.
    virtual void Start() {}
    // The size the window's client area should have; the base keeps the present size.
    virtual XSize GetPreferredSize(const XSize &defaultSize) { return defaultSize; }
    virtual XTopPane *CreateTopPane(XWindow *window);
    // The module's layer pane on the top pane.
    virtual XLayerPane *CreatePane(XTopPane *topPane) = 0;
    // The base makes a table of the system palette.
    virtual XColorTable *CreatePalette();
    // Where a module adds its resources (resource sets, archives); the first step of Open.
    virtual void OpenResources() {}
    virtual XString GetName() { return XString(); }
    virtual void BuildLayers();
    // Takes a new colour table (see the .cpp for when it is dropped instead).
    virtual void SetPalette(XColorTable *table, int fade);
    virtual void SetupDisplay();
    virtual void ReleasePalette();
    virtual void ApplyPalette();

    int32_t GetModuleId() const { return moduleId_; }
    bool IsOpen() const { return open_ != 0; }
    int GetFadeOnOpen() const { return fadeOnOpen_; }
    XTopPane *GetPane() const { return topPane_; }
    XLayerPane *GetLayerPane() const { return layerPane_; }
    XAnimationLayer *GetAnimationLayer() const { return layers_.animation; }
    XColorTable *GetColorTable() const { return colorTable_.get(); }
    XWindow *GetWindow() const { return window_; }
    const XModuleLayers &GetLayers() const { return layers_; }

protected:
    // The wait cursor while a module opens or closes; the previous cursor comes back however
    // the scope ends.
    class WaitCursor {
    public:
        WaitCursor() { GetFrameworkServices().BeginWaitCursor(); }
        ~WaitCursor() { GetFrameworkServices().EndWaitCursor(); }
        WaitCursor(const WaitCursor &) = delete;
        WaitCursor &operator=(const WaitCursor &) = delete;
    };

    // For a module whose Open does not build a screen (the adult options).
    void SetOpenFlag(int open) { open_ = open; }
    // For a module whose BuildLayers makes its own stack instead of the standard one.
    void SetLayers(XLayerPane *pane, const XModuleLayers &layers) {
        layerPane_ = pane;
        layers_ = layers;
    }

private:
    struct ColorTableDeleter {
        void operator()(XColorTable *table) const;
    };
    void DestroyTopPane();
    void FadeTo(XColorTable *colors, const std::unique_ptr<MScreenFade> &fade);

    int32_t moduleId_;
    int open_ = 0;
    int fadeOnOpen_ = 1;
    XTopPane *topPane_ = nullptr;
    XWindow *window_;
    std::unique_ptr<XColorTable, ColorTableDeleter> colorTable_;
    XLayerPane *layerPane_ = nullptr;
    XModuleLayers layers_;
};
