#pragma once
// The hit test of a static layer: the sprite's bounds hold the point and its pixel there is
// opaque.

#include "framework/core/XPoint.h"

class XStaticSprite;

class XStaticHitTestFilter {
public:
    virtual ~XStaticHitTestFilter() = default;
    virtual bool Accept(XStaticSprite &sprite, const XPoint &point);
};
