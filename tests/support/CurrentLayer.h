#pragma once
// The animation layer of the module on screen, else of the current text pane: what a test hands
// the shared pieces (dialogs, pop-ups, slides) that a pane would hand its own layer.

#include "framework/core/XApplication.h"
#include "framework/core/XModule.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextLayerPane.h"

namespace testsupport {

inline XAnimationLayer *CurrentLayer() {
    if (XModule *module = XApplication::GetCurrentModule()) {
        if (XAnimationLayer *layer = module->GetAnimationLayer()) {
            return layer;
        }
    }
    CTextLayerPane *pane = GetCurrentPane();
    return pane != nullptr ? pane->GetTextAnimationLayer() : nullptr;
}

} // namespace testsupport
