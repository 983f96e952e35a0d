#pragma once
// GrossSelector: the grow slide's level marker on its bar; a press on it starts a drag
// (SelectorTracker).

#include "framework/display/XSpriteAnimation.h"

#include <cstdint>

class GrossSlideBar;

class GrossSelector : public XSpriteAnimation {
public:
    // The sprite is the dialog id + 7.
    GrossSelector(XAnimationLayer *layer, GrossSlideBar *bar, int32_t dialogId);

    bool HandleMouseDown(const XEvent &event) override;
    GrossSlideBar *GetBar() const { return bar_; }

private:
    GrossSlideBar *bar_;
    // Kept with the marker though nothing reads it back yet.
    [[maybe_unused]] int32_t dialogId_;
};
