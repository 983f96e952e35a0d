#include "activities/airshow/AirShowModule.h"

#include "activities/airshow/AirShowPane.h"
#include "activities/airshow/AirShowProblemTable.h"
#include "activities/services/CProblemManager.h"
#include "framework/display/XStaticLayer.h"
#include "framework/display/XTopPane.h"
#include "framework/media/XColorTable.h"

AirShowModule::AirShowModule(XWindow *window) : CTextModule(window, kModuleId) {
    // The problem manager reads the Air Show's levels through this table.
    CProblemManager::SetLevelTableMaker(&AirShowProblemTable::Make);
}

AirShowModule::~AirShowModule() {
    pane_ = nullptr;
}

void AirShowModule::Initialize() {
    CTextModule::Initialize();
    if (pane_ != nullptr) {
        const XModuleLayers &layers = GetLayers();
        pane_->Initialize(layers.background, layers.staticLayer, layers.animation);
    }
}

void AirShowModule::Stop() {
    if (pane_ != nullptr) {
        pane_->StopSpeech(0);
    }
    CTextModule::Stop();
}

void AirShowModule::Start() {
    XModule::Start();
    if (pane_ != nullptr) {
        pane_->FlushInput(0);
        pane_->OnMediaDone(AirShowPane::kModuleStart);
    }
}

AirShowPane *AirShowModule::NewPane(XTopPane *topPane) {
    return new AirShowPane(topPane);
}

XLayerPane *AirShowModule::CreatePane(XTopPane *topPane) {
    pane_ = NewPane(topPane);
    SetPane(pane_);
    return pane_;
}

XColorTable *AirShowModule::CreatePalette() {
    return new XColorTable(kPalette);
}
