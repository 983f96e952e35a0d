#pragma once
// The press search of an animation layer: an animation under the point, by the layer's hit
// filter, that takes the press. Since the filter offers the press itself, the search ends at
// the first animation that takes it and passes over those that refuse it.

#include "framework/display/XAnimHitTestFilter.h"

struct XEvent;

class XAnimMouseDownFilter : public XAnimHitTestFilter {
public:
    XAnimMouseDownFilter(XAnimHitTestFilter &hitFilter, const XEvent &event)
        : hitFilter_(hitFilter), event_(event) {}

    bool Accept(XAnimation &animation, const XPoint &point) override;

private:
    XAnimHitTestFilter &hitFilter_;
    const XEvent &event_;
};
