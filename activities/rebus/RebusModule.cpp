#include "activities/rebus/RebusModule.h"

#include "activities/rebus/RebusPane.h"
#include "activities/rebus/WordBox.h"
#include "framework/display/XStaticLayer.h"
#include "framework/display/XTopPane.h"
#include "framework/media/XColorTable.h"

RebusModule::RebusModule(XWindow *window) : CTextModule(window, kModuleId) {
    RebusModuleStopping = 0;
}

RebusModule::~RebusModule() {
    pane_ = nullptr;
}

void RebusModule::Initialize() {
    RebusModuleStopping = 0;
    CTextModule::Initialize();
    if (pane_ != nullptr) {
        const XModuleLayers &layers = GetLayers();
        pane_->InitLayers(layers.background, layers.staticLayer, layers.animation);
    }
}

void RebusModule::Stop() {
    RebusModuleStopping = 1;
    CTextModule::Stop();
}

void RebusModule::Start() {
    XModule::Start();
    if (pane_ != nullptr) {
        pane_->FlushInput(0);
        pane_->PlayIntro();
    }
}

RebusPane *RebusModule::NewPane(XTopPane *topPane) {
    return new RebusPane(topPane);
}

XLayerPane *RebusModule::CreatePane(XTopPane *topPane) {
    pane_ = NewPane(topPane);
    SetPane(pane_);
    return pane_;
}

XColorTable *RebusModule::CreatePalette() {
    return new XColorTable(kPalette);
}
