#pragma once
// Draws one animation over one damaged rectangle, when its bounds meet it.

#include "framework/media/XDamage.h"

class XAnimation;
class XDrawer;

class XDrawAnimationFunctor : public XRectFunctor {
public:
    XDrawAnimationFunctor(XDrawer &drawer, XAnimation &animation)
        : drawer_(drawer), animation_(animation) {}

    void operator()(const XRect &rect) override;

private:
    XDrawer &drawer_;
    XAnimation &animation_;
};
