/*
 * Shows one band of a tall strip picture by sliding the strip up behind a fixed window. SetLevel
 * picks the band and asks for a redraw only on a real change; Draw does the shifting and clipping.
 */
#include "activities/services/slides/TopicsTitle.h"

#include "framework/media/XSpriteRef.h"

TopicsTitle::TopicsTitle(XAnimationLayer *layer, int32_t stripSpriteId, int16_t level)
    : XAnimation(layer), level_(level < 0 ? 0 : level), strip_(stripSpriteId) {
    strip_.Preload();
}

void TopicsTitle::SetLevel(int16_t level) {
    if (level < 0) {
        level = 0;
    }
    if (level != level_) {
        level_ = level;
        Invalidate(true);
    }
}

void TopicsTitle::GetBounds(XRect &bounds) const {
    bounds = XRect(position_, kBandSize);
}

void TopicsTitle::Draw(XDrawer &drawer, const XRect &clip) {
    XRect band(position_, kBandSize);
    band &= clip;
    if (band.IsEmpty() || strip_.GetRef() == nullptr) {
        return;
    }
    // At y 172, level 3 draws the strip from 172 - 60 = 112, which puts its fourth band at 172;
    // the clip to band hides the others.
    strip_.GetRef()->DrawScaled(position_.x, position_.y - kBandSize.height * level_, drawer, &band,
                                1, xScale_, yScale_);
}
