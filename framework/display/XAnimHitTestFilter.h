#pragma once
// The hit test of an animation layer: whether an animation counts as under a point (in the
// layer's coordinates). The stock test: visible, active and hit on an opaque pixel.

#include "framework/core/XPoint.h"

class XAnimation;

class XAnimHitTestFilter {
public:
    virtual ~XAnimHitTestFilter() = default;
    virtual bool Accept(XAnimation &animation, const XPoint &point);
};
