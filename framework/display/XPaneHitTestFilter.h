#pragma once
// The test that decides whether a point hits a pane. The default filter takes a pane that is
// shown (it and every ancestor visible) and whose local bounds hold the point; the top pane's
// click and move filters add whether the pane takes clicks or moves. Because the filter looks
// at the ancestors, a search of the pane tree visits the children of a hidden pane but never
// answers one of them.

#include "framework/core/XPoint.h"

class XBasicPane;

class XPaneHitTestFilter {
public:
    virtual ~XPaneHitTestFilter() = default;
    // The point is in the pane's own coordinates.
    virtual bool Accept(XBasicPane &pane, const XPoint &point);

    // The one default filter, made on first use.
    static XPaneHitTestFilter &GetDefault();
};
