/*
 * Finds a layer to draw on in two steps: a module without a layer still falls through to the
 * current pane, and callers must expect null.
 */
#include "activities/services/CurrentAnimationLayer.h"

#include "framework/core/XApplication.h"
#include "framework/core/XModule.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextLayerPane.h"

XAnimationLayer *GetCurrentAnimationLayer() {
    if (XModule *module = XApplication::GetCurrentModule()) {
        if (XAnimationLayer *layer = module->GetAnimationLayer()) {
            return layer;
        }
    }
    CTextLayerPane *pane = GetCurrentPane();
    return pane != nullptr ? pane->GetTextAnimationLayer() : nullptr;
}
