#pragma once
// MMediaStrip: what a cell of a word's picture strip asks of the strip it stands in (MediaBlock):
// where a dragged cell may be dropped, and to arrange the cells again after a drag.

#include "framework/core/XRect.h"

class MMediaStrip {
public:
    virtual ~MMediaStrip() = default;
    // Where a dragged cell lands back in the strip.
    virtual XRect GetDropRect() const = 0;
    virtual void Arrange() = 0;
};
