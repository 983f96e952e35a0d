#pragma once
// A scan target on a static sprite: scannable while enabled; the pointer goes to the sprite's
// bounds and the click to its mouse-down hook.

#include "framework/controls/XScanObjectRef.h"

class XStaticSprite;

class XScanStaticSpriteRef : public XScanObjectRef {
public:
    explicit XScanStaticSpriteRef(XStaticSprite *sprite) : sprite_(sprite) {}

    void GetPoint(XPoint &point) const override;
    void Activate() override;

    XStaticSprite *GetSprite() const { return sprite_; }

private:
    XStaticSprite *sprite_;
};
