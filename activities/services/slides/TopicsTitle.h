#pragma once
// TopicsTitle: the band that names the grow slide's level. Its strip sprite holds one 20-pixel
// band per level, top to bottom; the title shows the level's band. It takes no presses.

#include "framework/display/XAnimation.h"
#include "framework/media/XSprite.h"

#include <cstdint>

class TopicsTitle : public XAnimation {
public:
    static constexpr XSize kBandSize{312, 20};

    TopicsTitle(XAnimationLayer *layer, int32_t stripSpriteId, int16_t level);

    // Redraws when the level changes.
    void SetLevel(int16_t level);
    int16_t GetLevel() const { return level_; }

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void GetBounds(XRect &bounds) const override;
    bool HitTest(const XPoint &) override { return false; }

private:
    int16_t level_;
    XSprite strip_;
};
