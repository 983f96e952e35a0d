/*
 * Runs the options sheet as a module: Open fades to black, marks the module open and calls a
 * replaceable runner, which by default shows the sheet and turns its result into a module change
 * or a posted exit command. The runner and the setup sit in function-local statics, so they
 * outlast each module object. RegisterAdultModule has to fill the setup before Open, because the
 * default runner skips the sheet while the prefs pointer is null.
 */
#include "shell/AdultModule.h"

#include "framework/core/MFrameworkServices.h"
#include "framework/core/XApplication.h"
#include "framework/core/XPostedCmd.h"
#include "framework/media/XColorTable.h"
#include "game/FFarwindApp.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtScreenView.h"
#include "resources/StringTable.h"
#include "shell/CAdultDialog.h"

#include <array>
#include <memory>
#include <utility>

namespace {

AdultModule::Runner &TheRunner() {
    static AdultModule::Runner runner = [] { RunAdultOptions(); };
    return runner;
}

AdultOptionsSetup &TheSetup() {
    static AdultOptionsSetup setup;
    return setup;
}

} // namespace

AdultModule::AdultModule(XWindow *window) : XModule(window, kModuleId) {}

AdultModule::~AdultModule() = default;

// Hands back the runner it replaces, so that a caller can restore it afterwards.
AdultModule::Runner AdultModule::SetRunner(Runner runner) {
    Runner previous = std::move(TheRunner());
    TheRunner() = std::move(runner);
    return previous;
}

XColorTable *AdultModule::CreatePalette() {
    return new XColorTable(kColorSet);
}

void AdultModule::Open() {
    {
        // The inner block ends before the runner is called; otherwise the wait cursor would stay
        // for as long as the sheet is up.
        WaitCursor cursor;
        MFrameworkServices &services = GetFrameworkServices();
        std::unique_ptr<MScreenFade> fade = services.BeginScreenFade(GetWindow(), kFadeMs);
        SetupDisplay();
        ApplyPalette();
        Initialize();
        // The game stays black behind the sheet: the fade ends on black too.
        services.InstallBlackPalette();
        // This has to come before fade.reset(), since the restore colours can only be changed
        // while the fade exists.
        if (fade && fade->HasPaletteFader()) {
            const std::array<XRGBColor, XColorTable::kMaxColors> black{};
            XColorTable blackTable;
            blackTable.SetColors(black.data(), XColorTable::kMaxColors, 0);
            fade->SetRestoreColors(blackTable);
        }
        SetOpenFlag(1);
        Start();
        fade.reset();
    }
    // SetRunner can leave an empty function here, and calling one would throw.
    if (TheRunner()) {
        TheRunner()();
    }
}

void AdultModule::Close() {
    Stop();
    ReleasePalette();
    SetOpenFlag(0);
}

void SetAdultOptionsSetup(AdultOptionsSetup setup) {
    TheSetup() = std::move(setup);
}

const AdultOptionsSetup &GetAdultOptionsSetup() {
    return TheSetup();
}

void RegisterAdultModule(CWPrefs *prefs) {
    AdultOptionsSetup setup;
    setup.prefs = prefs;
    // Evaluated when the sheet ends, not at registration, so it reads the module that is previous
    // at that moment.
    setup.previousModuleId = [] {
        const FFarwindApp *app = GetFarwindApp();
        return app != nullptr ? app->GetPreviousModuleId() : FFarwindApp::kIslandModule;
    };
    setup.parentWindow = []() -> QWidget * {
        auto *host = dynamic_cast<platform::qt::QtHost *>(platform::GetHost());
        return host != nullptr ? host->GetMainWindow() : nullptr;
    };
    SetAdultOptionsSetup(std::move(setup));
    FFarwindApp::SetAdultModuleMaker(
        [](XWindow *window) -> XModule * { return new AdultModule(window); });
}

void RunAdultOptions() {
    const AdultOptionsSetup &setup = TheSetup();
    const char *title = resources::FindString(CAdultDialog::kTitle);
    QWidget *parent = setup.parentWindow ? setup.parentWindow() : nullptr;
    // Without the start-up settings there is no sheet to show: back to the game, not a black
    // screen.
    int result = CAdultDialog::kPlay;
    if (setup.prefs != nullptr) {
        CAdultDialog sheet(QString::fromUtf8(title != nullptr ? title : ""), parent, 0,
                           setup.prefs);
        result = setup.runSheet ? setup.runSheet(sheet) : sheet.DoModal();
    }
    XApplication *app = XApplication::GetApplication();
    // Closing with Escape gives 0, which differs from kPlay (1), so it takes the same path as Quit
    // (8052) and posts the exit command.
    if (result == CAdultDialog::kPlay) {
        if (app != nullptr && setup.previousModuleId) {
            app->GoToModule(setup.previousModuleId());
        }
        if (parent != nullptr) {
            parent->show();
        }
        return;
    }
    if (app != nullptr) {
        PostCommand(app, AdultModule::kExitCommand);
    }
}
