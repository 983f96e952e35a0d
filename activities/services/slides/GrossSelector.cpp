#include "activities/services/slides/GrossSelector.h"

#include "activities/services/slides/SelectorTracker.h"

GrossSelector::GrossSelector(XAnimationLayer *layer, MSelectorBar *bar, int32_t dialogId)
    : XSpriteAnimation(layer), bar_(bar), dialogId_(dialogId) {
    SetSpriteID(dialogId + 7);
}

bool GrossSelector::HandleMouseDown(const XEvent &event) {
    // Made, it is the current tracker; the dispatching pane begins it with this press.
    new SelectorTracker(bar_, event);
    return true;
}
