#pragma once
// TiledAnim: a sprite animation that fills its area (its position and a size) with copies of
// its sprite, left to right and top to bottom from the area's top-left corner.

#include "framework/core/XPoint.h"
#include "framework/display/XSpriteAnimation.h"

class TiledAnim : public XSpriteAnimation {
public:
    explicit TiledAnim(XAnimationLayer *layer = nullptr) : XSpriteAnimation(layer) {}

    // The area.
    void GetBounds(XRect &bounds) const override;
    // Size := the rectangle's size, then the animation moves to its top-left corner.
    void SetBounds(const XRect &bounds);
    // One tile: the sprite's own bounds at the position.
    XRect GetTileBounds() const;
    // A sprite of zero size (one not loaded yet) draws nothing.
    void Draw(XDrawer &drawer, const XRect &clip) override;

private:
    XPoint size_;
};
