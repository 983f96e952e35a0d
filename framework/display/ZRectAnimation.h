#pragma once
// ZRectAnimation: the drag picture of an item without one, a light grey outline of the item's
// size (scaled like any animation).

#include "framework/display/XAnimation.h"

class ZRectAnimation : public XAnimation {
public:
    ZRectAnimation(const XPoint &size, XAnimationLayer *layer);
    // Erases its area first: the outline goes with it.
    ~ZRectAnimation() override;

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void GetBounds(XRect &bounds) const override;

private:
    XPoint fSize;
};
