#pragma once
// A scan target on a pane: scannable while enabled and shown; the pointer goes to the pane's
// bounds (converted to window coordinates) and the click, in the pane's own coordinates, to its
// DispatchMouseDown.

#include "framework/controls/XScanObjectRef.h"

class XBasicPane;

class XScanPaneRef : public XScanObjectRef {
public:
    explicit XScanPaneRef(XBasicPane *pane) : pane_(pane) {}

    bool IsScannable() const override;
    void GetPoint(XPoint &point) const override;
    void Activate() override;

    XBasicPane *GetPane() const { return pane_; }

private:
    XBasicPane *pane_;
};
