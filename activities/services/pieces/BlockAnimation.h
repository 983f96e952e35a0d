#pragma once
// BlockAnimation: the pale yellow block behind the grow slide's title.

#include "framework/display/XAnimation.h"

class BlockAnimation : public XAnimation {
public:
    BlockAnimation(XAnimationLayer *layer, const XSize &size);

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void GetBounds(XRect &bounds) const override;
    bool HitTest(const XPoint &) override { return false; }

private:
    XSize size_;
};
