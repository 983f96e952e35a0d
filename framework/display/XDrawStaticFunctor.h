#pragma once
// Draws one static sprite into a pixel map over one damaged rectangle, when its bounds meet it.

#include "framework/media/XDamage.h"

class XPixelMap;
class XStaticSprite;

class XDrawStaticFunctor : public XRectFunctor {
public:
    XDrawStaticFunctor(XPixelMap &map, XStaticSprite &sprite) : map_(map), sprite_(sprite) {}

    void operator()(const XRect &rect) override;

private:
    XPixelMap &map_;
    XStaticSprite &sprite_;
};
