#pragma once
// MSelectorBar: what a drag of the grow slide's selector asks of the bar it slides on: the
// selector, the bar's bounds, the level under a point and the slide to tell.

#include "framework/core/XRect.h"

#include <cstdint>

class MLevelSlide;
class XAnimation;

class MSelectorBar {
public:
    virtual ~MSelectorBar() = default;

    virtual XAnimation *GetSelectorAnimation() const = 0;
    virtual XRect GetBarBounds() const = 0;
    // The level under an x of the layer, clamped to the levels there are.
    virtual int16_t LevelAt(int32_t x) const = 0;
    // The slide the bar belongs to; may be null.
    virtual MLevelSlide *GetSlide() const = 0;
};
