/*
 * Ties the island pane to the module's life cycle. CreatePane makes the pane, Initialize fills it
 * from the finished layers, and Start sets the introduction going if it is pending. Until the pane
 * exists the module refuses to be left.
 */
#include "game/NavModule.h"

#include "framework/core/XPostedCmd.h"
#include "framework/display/XTopPane.h"
#include "framework/media/XColorTable.h"
#include "game/FFarwindApp.h"
#include "game/NavPane.h"

NavModule::NavModule(XWindow *window) : CTextModule(window, kModuleId) {}

NavModule::~NavModule() = default;

int NavModule::CanLeave() {
    return pane_ != nullptr && pane_->MayLeave() ? 1 : 0;
}

void NavModule::Initialize() {
    CTextModule::Initialize();
    if (pane_ != nullptr) {
        pane_->BuildPane(GetLayers());
    }
}

void NavModule::Start() {
    XModule::Start();
    FFarwindApp *app = GetFarwindApp();
    if (pane_ != nullptr && app != nullptr && app->IsIslandIntroPending() != 0) {
        // Posted, so Start returns before the introduction begins.
        PostCommand(pane_, NavPane::kStartIntro);
    }
}

XLayerPane *NavModule::CreatePane(XTopPane *topPane) {
    pane_ = new NavPane(topPane, XRect(0, 0, 640, 480));
    SetPane(pane_);
    return pane_;
}

XColorTable *NavModule::CreatePalette() {
    return new XColorTable(kIslandColours);
}

void NavModule::BuildLayers() {
    BuildLayersWith(NewScreenAnimationLayer);
}
