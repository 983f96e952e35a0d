#pragma once
// A scan target that is only a place in the window: the pointer can show it, and a selection
// clicks nothing.

#include "framework/controls/XScanObjectRef.h"

class XScanPointRef : public XScanObjectRef {
public:
    explicit XScanPointRef(const XPoint &point) : point_(point) {}

    void GetPoint(XPoint &point) const override { point = point_ + GetOffset(); }
    void Activate() override {}

private:
    XPoint point_;
};
