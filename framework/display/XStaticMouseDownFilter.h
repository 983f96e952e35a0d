#pragma once
// The press search of a static layer: a sprite under the point that takes the press.

#include "framework/display/XStaticHitTestFilter.h"

struct XEvent;

class XStaticMouseDownFilter : public XStaticHitTestFilter {
public:
    XStaticMouseDownFilter(XStaticHitTestFilter &hitFilter, const XEvent &event)
        : hitFilter_(hitFilter), event_(event) {}

    bool Accept(XStaticSprite &sprite, const XPoint &point) override;

private:
    XStaticHitTestFilter &hitFilter_;
    const XEvent &event_;
};
