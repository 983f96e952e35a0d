#pragma once
// ZTranslucentPixMapAnimation: a pixel-map animation laid over what lies below at 40 % opacity,
// the drag picture of Pentium-class machines. It blends only into pixel-map drawers and only
// unscaled; anywhere else it draws as a plain pixel-map animation.

#include "framework/display/XPixMapAnimation.h"

class ZTranslucentPixMapAnimation : public XPixMapAnimation {
public:
    static constexpr float kOpacity = 0.4f;

    ZTranslucentPixMapAnimation(const XPoint &size, XAnimationLayer *layer);
    ZTranslucentPixMapAnimation(int32_t imageID, XAnimationLayer *layer);
    ZTranslucentPixMapAnimation(XPixelMap *map, bool owned, XAnimationLayer *layer);

    void Draw(XDrawer &drawer, const XRect &clip) override;
};
