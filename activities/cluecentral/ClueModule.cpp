#include "activities/cluecentral/ClueModule.h"

#include "activities/cluecentral/CluePane.h"
#include "framework/display/XStaticLayer.h"
#include "framework/display/XTopPane.h"
#include "framework/media/XColorTable.h"

ClueModule::ClueModule(XWindow *window) : CTextModule(window, kModuleId) {}

ClueModule::~ClueModule() = default;

void ClueModule::Initialize() {
    CTextModule::Initialize();
    if (pane_ != nullptr) {
        const XModuleLayers &layers = GetLayers();
        pane_->Setup(layers.background, layers.staticLayer, layers.animation);
    }
}

void ClueModule::Start() {
    XModule::Start();
    if (pane_ != nullptr) {
        pane_->Start();
    }
}

CluePane *ClueModule::NewPane(XTopPane *topPane) {
    return new CluePane(topPane);
}

XLayerPane *ClueModule::CreatePane(XTopPane *topPane) {
    pane_ = NewPane(topPane);
    SetPane(pane_);
    return pane_;
}

XColorTable *ClueModule::CreatePalette() {
    return new XColorTable(kPalette);
}
