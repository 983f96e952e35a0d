#include "text/CTextModule.h"

#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XStaticLayer.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextLayerPane.h"
#include "text/ModulePalette.h"

CTextModule::CTextModule(XWindow *window, int32_t moduleNumber)
    : XModule(window, moduleNumber), moduleNumber_(moduleNumber) {}

CTextModule::~CTextModule() = default;

void CTextModule::SetPane(CTextLayerPane *pane) {
    pane_ = pane;
    SetCurrentPane(pane);
}

void CTextModule::BuildLayers() {
    XLayerPane *pane = CreatePane(GetPane());
    XModuleLayers layers;
    if (pane != nullptr) {
        auto background = std::make_unique<XBackgroundLayer>(nullptr);
        // From here each layer owns the one below it.
        auto staticLayer =
            std::make_unique<XStaticLayer>(*pane, false, background.release(), nullptr);
        layers.staticLayer = staticLayer.get();
        layers.background = static_cast<XBackgroundLayer *>(staticLayer->GetBelow());
        layers.animation = new CTextAnimationLayer(*pane, true, staticLayer.release());
        pane->SetLayerStack(layers.animation);
    }
    SetLayers(pane, layers);
}

void CTextModule::Initialize() {
    XModule::Initialize();
    FillPaletteCopy();
    if (pane_ == nullptr) {
        return;
    }
    const XModuleLayers &layers = GetLayers();
    auto *animation = dynamic_cast<CTextAnimationLayer *>(layers.animation);
    pane_->CreateFontList(animation);
    focusGroup_ =
        std::make_unique<CTextBoxGroup>(animation, pane_, pane_->GetDefaultFontId(), pane_);
    pane_->SetTextLayers(layers.background, layers.staticLayer, animation, focusGroup_.get());
    SwitchTarget(pane_);
}

void CTextModule::Stop() {
    focusGroup_.reset();
    XModule::Stop();
}
