#pragma once
// AHangarPlane: the plane turning in the hangar's viewing window. It never draws outside the
// window, so a plane growing, turning or flying out stays behind the window's frame.

#include "framework/core/XRect.h"
#include "framework/display/XSpriteAnimation.h"

class AHangarPlane : public XSpriteAnimation {
public:
    static constexpr XRect kWindow{94, 104, 431, 357};

    using XSpriteAnimation::XSpriteAnimation;

    void Draw(XDrawer &drawer, const XRect &clip) override;
};
