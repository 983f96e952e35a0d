/*
 * Accepts a shown pane whose local bounds hold the point, and provides one shared filter instance.
 */
#include "framework/display/XPaneHitTestFilter.h"

#include "framework/display/XBasicPane.h"

bool XPaneHitTestFilter::Accept(XBasicPane &pane, const XPoint &point) {
    return pane.IsShown() && pane.GetLocalBounds().Contains(point);
}

XPaneHitTestFilter &XPaneHitTestFilter::GetDefault() {
    static XPaneHitTestFilter filter;
    return filter;
}
