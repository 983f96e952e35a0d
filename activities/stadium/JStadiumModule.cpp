#include "activities/stadium/JStadiumModule.h"

#include "activities/stadium/machines/FSMRules.h"
#include "framework/core/XApplication.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/CRemapBackgroundLayer.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XOrbFetcher.h"
#include "platform/DebugLog.h"

#include <exception>
#include <string>

namespace {

XBackgroundLayer *NewRemapBackgroundLayer() {
    return new CRemapBackgroundLayer(nullptr);
}

// A module's commands go on to the application that made it; a tool's or a test's module may
// have none.
XApplication *ApplicationOf(const XModule &module) {
    return dynamic_cast<XApplication *>(module.GetNextHandler());
}

// The game's archive lies in the application's folder; without an application the program's
// own folder stands in.
XDirSpec ProgramFolder(const XApplication *app) {
    if (app != nullptr) {
        return app->GetAppFolder();
    }
    return XDirSpec::GetAppDirectory();
}

// The clue counter's sprites and places, and the award's sequences.
const FWClueCounterLook kClueCounterLook{100111, 100109,   100108, {9, 370},
                                         188888, {9, 370}, 130000};

} // namespace

JStadiumModule::JStadiumModule(XWindow *window)
    : CActivityModule(window, kModuleId, kPalette, "Stadium", kClueCounterLook) {}

void JStadiumModule::Open() {
    try {
        CTextModule::Open();
    } catch (const std::exception &failure) {
        platform::DebugLog(std::string("Stadium: the activity could not open: ") + failure.what() +
                           "\n");
        throw;
    } catch (...) {
        platform::DebugLog("Stadium: the activity could not open\n");
        throw;
    }
}

void JStadiumModule::OpenResources() {
    const XDirSpec folder(ProgramFolder(ApplicationOf(*this)), XString(kFastDataFolder));
    if (!XDirSpec::Exists(folder)) {
        return;
    }
    const XFileSpec archive(folder, XString(kFastDataArchive));
    if (!XFileSpec::Exists(archive)) {
        return;
    }
    XOrbFetcher *fetcher = MakeOrbFetcher(archive);
    fastDataFetcher_ = fetcher;
    // At the tail: the archives already in the chain win, so a stale local copy can only fill
    // in what they lack, never override them.
    AppendResourceFetcher(fetcher);
}

void JStadiumModule::Stop() {
    CTextModule::Stop();
    if (fastDataFetcher_ != nullptr) {
        RemoveResourceFetcher(fastDataFetcher_);
        fastDataFetcher_ = nullptr;
    }
}

void JStadiumModule::BuildLayers() {
    BuildLayersWith(NewTextAnimationLayer, NewRemapBackgroundLayer);
}

void JStadiumModule::Initialize() {
    CActivityModule::Initialize();
    if (JStadiumPane *pane = GetPane()) {
        // The way back to the island goes through the application.
        pane->Commands().SetApplication(ApplicationOf(*this));
    }
    LoadFSMRules();
}

void JStadiumModule::StartPane(JStadiumPane &pane) {
    PostCommand(&pane, kStartCommand);
}
