#pragma once
// The rectangle functor that repaints: for each damaged rectangle it draws a whole pixel map at
// the drawer's origin, clipped to the rectangle, so only the damaged pixels are copied.
//
//   XDrawPixelsFunctor repaint(drawer, layerBuffer);
//   damage.ForEachRect(repaint);
//
// Made on the stack for one walk; it owns nothing, and the map must outlive it.

#include "framework/media/XDamage.h"

class XDrawer;
class XPixelMap;

class XDrawPixelsFunctor : public XRectFunctor {
public:
    XDrawPixelsFunctor(XDrawer &drawer, const XPixelMap &map) : drawer_(drawer), map_(map) {}

    // Draws the map at (0, 0), clipped to the rectangle, with no copy flags.
    void operator()(const XRect &rect) override;

private:
    XDrawer &drawer_;
    const XPixelMap &map_;
};
