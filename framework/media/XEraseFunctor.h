#pragma once
// The rectangle functor that erases: each damaged rectangle it is given is filled with one
// colour through a drawer. The layers erase their damage with kBlack before repainting it.
//
//   XEraseFunctor erase(drawer, kBlack);
//   damage.ForEachRect(erase);
//
// Made on the stack for one walk; it owns nothing.

#include "framework/core/XRGBColor.h"
#include "framework/media/XDamage.h"

class XDrawer;

class XEraseFunctor : public XRectFunctor {
public:
    XEraseFunctor(XDrawer &drawer, const XRGBColor &color) : drawer_(drawer), color_(color) {}

    // Fills the rectangle with the colour, in copy mode.
    void operator()(const XRect &rect) override;

private:
    XDrawer &drawer_;
    XRGBColor color_;
};
