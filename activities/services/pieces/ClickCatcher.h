#pragma once
// ClickCatcher: the invisible animation behind a pop-up (a CStickerPopup) that covers the whole
// 640 x 480 screen, so a press outside the pop-up posts the pop-up's choice and goes no further.

#include "framework/display/XAnimation.h"

class MPopup;

class ClickCatcher : public XAnimation {
public:
    static constexpr XSize kScreenSize{640, 480};

    ClickCatcher(XAnimationLayer *layer, MPopup *popup);

    void GetBounds(XRect &bounds) const override;
    // Draws nothing.
    void Draw(XDrawer &, const XRect &) override {}
    bool HandleMouseDown(const XEvent &event) override;

private:
    MPopup *popup_;
};
