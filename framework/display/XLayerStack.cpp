/*
 * Builds a pane's three layers from the bottom up, each new layer taking the one below it, and
 * hands the top one to the pane. The makers supply the two ends, while the static layer between
 * them is fixed.
 */
#include "framework/display/XLayerStack.h"

#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XStaticLayer.h"

#include <memory>

XModuleLayers BuildLayerStack(XLayerPane *pane, XTopLayerMaker makeTop,
                              XBackgroundLayerMaker makeBackground) {
    XModuleLayers layers;
    if (pane == nullptr) {
        return layers;
    }
    std::unique_ptr<XBackgroundLayer> background(makeBackground());
    // From here each layer owns the one below it.
    auto staticLayer = std::make_unique<XStaticLayer>(*pane, false, background.release(), nullptr);
    layers.staticLayer = staticLayer.get();
    // The background pointer was released into the static layer, so it is read back from there;
    // makeBackground's return type makes the cast valid.
    layers.background = static_cast<XBackgroundLayer *>(staticLayer->GetBelow());
    layers.animation = makeTop(*pane, staticLayer.release());
    pane->SetLayerStack(layers.animation);
    return layers;
}

XAnimationLayer *NewScreenAnimationLayer(XLayerPane &pane, XLayer *below) {
    return new XAnimationLayer(pane, true, below, nullptr);
}

XBackgroundLayer *NewPlainBackgroundLayer() {
    return new XBackgroundLayer(nullptr);
}
