#pragma once
// CToolTipRecord: one tool-tip target: an animation, or an area in pane coordinates when there
// is none, with the id of the tip's text and where the tip stands off the target.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstdint>

class XAnimation;

struct CToolTipRecord {
    XAnimation *animation = nullptr;
    XRect area;
    int32_t textId = 0;
    XPoint offset;
    int32_t hasOffset = 0;
    int32_t enabled = 1;

    // The animation's bounds, or the area.
    XRect GetTargetRect() const;
};
