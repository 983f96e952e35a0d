/*
 * Wires a module's pane to the text engine. SetPane has to run while BuildLayersWith calls
 * CreatePane, because Initialize takes the fonts, layer links and focus group from that stored
 * pane; with none stored it stops after the palette step.
 */
#include "text/CTextModule.h"

#include "framework/display/XLayerPane.h"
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

XAnimationLayer *CTextModule::NewTextAnimationLayer(XLayerPane &pane, XLayer *below) {
    return new CTextAnimationLayer(pane, true, below);
}

void CTextModule::BuildLayers() {
    BuildLayersWith(NewTextAnimationLayer);
}

void CTextModule::BuildLayersWith(XTopLayerMaker makeTop, XBackgroundLayerMaker makeBackground) {
    XLayerPane *pane = CreatePane(GetPane());
    SetLayers(pane, BuildLayerStack(pane, makeTop, makeBackground));
}

void CTextModule::Initialize() {
    XModule::Initialize();
    FillPaletteCopy();
    if (pane_ == nullptr) {
        return;
    }
    const XModuleLayers &layers = GetLayers();
    // A subclass may pass a top maker of its own. If its layer is of another class the cast gives
    // null, and that null goes on to the font list, group and pane.
    auto *animation = dynamic_cast<CTextAnimationLayer *>(layers.animation);
    pane_->CreateFontList(animation);
    focusGroup_ =
        std::make_unique<CTextBoxGroup>(animation, pane_, pane_->GetDefaultFontId(), pane_);
    pane_->SetTextLayers(layers.background, layers.staticLayer, animation, focusGroup_.get());
    SwitchTarget(pane_);
}

void CTextModule::Stop() {
    // The group was built on the pane and animation layer, so it goes before the base class stops.
    focusGroup_.reset();
    XModule::Stop();
}
