#pragma once
// GrossSelector: the grow slide's level marker on its bar; a press on it starts a drag
// (SelectorTracker).

#include "framework/display/XSpriteAnimation.h"

#include <cstdint>

class MSelectorBar;

class GrossSelector : public XSpriteAnimation {
public:
    // The sprite is the dialog id + 7.
    GrossSelector(XAnimationLayer *layer, MSelectorBar *bar, int32_t dialogId);

    bool HandleMouseDown(const XEvent &event) override;
    MSelectorBar *GetBar() const { return bar_; }

private:
    MSelectorBar *bar_;
    // Kept with the marker though nothing reads it back yet.
    [[maybe_unused]] int32_t dialogId_;
};
