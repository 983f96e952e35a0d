/*
 * Builds a screen from colours, top pane and layers, and takes it down again, leaving the actual
 * work to the framework services. Each step of Open relies on earlier ones: the display is sized
 * before the top pane is measured from it, and the layers need that pane. Close also serves as the
 * clean-up of a failed Open, so it has to work on a half-built module. The colour table is owned
 * here through a unique_ptr, while panes and layers are plain pointers that go stale together when
 * the top pane is destroyed.
 */
#include "framework/core/XModule.h"

#include "framework/core/XApplication.h"
#include "framework/core/XCommandQueue.h"
#include "platform/Exceptions.h"

void XModule::ColorTableDeleter::operator()(XColorTable *table) const {
    GetFrameworkServices().DeleteColorTable(table);
}

XModule::XModule(XWindow *window, int32_t moduleId)
    : XCmdTarget(XApplication::GetApplication()), moduleId_(moduleId), window_(window) {
    GetFrameworkServices().AttachWindow(window_, this);
}

XModule::~XModule() {
    layers_ = {};
    layerPane_ = nullptr;
    // An unclosed module still owns its top pane; it must not outlive the module.
    DestroyTopPane();
}

void XModule::Open() {
    WaitCursor cursor;
    MFrameworkServices &services = GetFrameworkServices();
    try {
        services.SetImageColorTranslation(true);
        // Declared inside the try block, so when a step throws, the fade is destroyed before the
        // handler calls Close.
        std::unique_ptr<MScreenFade> fade;
        if (fadeOnOpen_ != 0) {
            fade = services.BeginScreenFade(window_, kFadeMs);
        }
        OpenResources();
        SetupDisplay();
        ApplyPalette();
        topPane_ = CreateTopPane(window_);
        BuildLayers();
        // The layers already exist here, so commands that reach the module as target, and
        // Initialize after it, can use them.
        SwitchTarget(this);
        Initialize();
        open_ = 1;
        AttachScanning();
        if (layers_.animation != nullptr) {
            services.FlushDamage(layers_.animation);
        }
        // The finished screen is painted under a black palette, so it appears only as the
        // colours come up.
        services.InstallBlackPalette();
        if (fadeOnOpen_ != 0) {
            FadeTo(colorTable_.get(), fade);
            fade.reset();
        } else {
            ShowUnfaded();
        }
        // Replaces the black palette with the module's own colours; without a fade, this is the
        // step that brings them back unless ShowUnfaded did.
        ApplyPalette();
        Start();
    } catch (...) {
        Close();
        throw;
    }
}

void XModule::FadeTo(XColorTable *colors, const std::unique_ptr<MScreenFade> &fade) {
    if (colors != nullptr && fade && fade->HasPaletteFader()) {
        fade->SetRestoreColors(*colors);
    }
}

void XModule::Close() {
    WaitCursor cursor;
    try {
        // A module whose Open failed before SwitchTarget is not on the chain, and the current
        // target is then left alone.
        if (IsOnTargetChain()) {
            SwitchTarget(GetNextHandler());
        }
        Stop();
        DestroyTopPane();
        GetFrameworkServices().ReleaseModuleCaches();
        ReleasePalette();
    } catch (const CException &) {
        // A module can always be closed.
    }
    open_ = 0;
}

void XModule::DestroyTopPane() {
    if (topPane_ != nullptr) {
        XTopPane *pane = topPane_;
        // The members are cleared before the service call, so a nested or repeated call finds null
        // and the pane is destroyed only once.
        topPane_ = nullptr;
        layerPane_ = nullptr;
        layers_ = {};
        GetFrameworkServices().DestroyTopPane(window_, pane);
    }
}

void XModule::Stop() {
    if (MScanMgr *scanMgr = XApplication::GetScanMgr()) {
        scanMgr->StopScanning();
    }
    XCommandQueue::Get().ClearAll();
}

void XModule::AttachScanning() {
    if (MScanMgr *scanMgr = XApplication::GetScanMgr()) {
        scanMgr->AttachWindow(window_);
    }
}

XTopPane *XModule::CreateTopPane(XWindow *window) {
    XSize client;
    GetFrameworkServices().GetClientSize(window, &client);
    return GetFrameworkServices().NewTopPane(window, XRect(kZeroPoint, GetPreferredSize(client)));
}

XColorTable *XModule::CreatePalette() {
    return GetFrameworkServices().NewSystemColorTable();
}

void XModule::BuildLayers() {
    layerPane_ = CreatePane(topPane_);
    layers_ = GetFrameworkServices().BuildStandardLayers(layerPane_);
}

// A table equal to the present one, without a fade, changes nothing on the screen, so it is
// dropped; otherwise it replaces the present one, behind a fade when asked.
void XModule::SetPalette(XColorTable *table, int fade) {
    if (table == nullptr) {
        return;
    }
    // Takes ownership at once, so the early return below deletes the table instead of leaking it.
    std::unique_ptr<XColorTable, ColorTableDeleter> given(table);
    MFrameworkServices &services = GetFrameworkServices();
    if (fade == 0 && colorTable_ && services.SameColors(*given, *colorTable_)) {
        return;
    }
    colorTable_ = std::move(given);
    if (fade != 0) {
        const std::unique_ptr<MScreenFade> screenFade = services.BeginScreenFade(window_, kFadeMs);
        FadeTo(colorTable_.get(), screenFade);
        ApplyPalette();
        return; // the fade ends here, on the new colours
    }
    ApplyPalette();
}

void XModule::SetupDisplay() {
    MFrameworkServices &services = GetFrameworkServices();
    // The old table, if there is one, is deleted here; a null from CreatePalette leaves no table,
    // and ApplyPalette then does nothing.
    colorTable_.reset(CreatePalette());
    ApplyPalette();
    services.UseAppPaletteForDisplay();
    XSize client;
    if (window_ != nullptr && services.GetClientSize(window_, &client)) {
        services.SetClientSize(window_, GetPreferredSize(client));
    }
}

void XModule::ReleasePalette() {
    colorTable_.reset();
}

void XModule::ApplyPalette() {
    if (colorTable_) {
        GetFrameworkServices().InstallDisplayPalette(*colorTable_);
    }
}
