#pragma once
// A scan target on an animation: scannable while enabled, visible and active; the pointer goes
// to its bounds (layer pane coordinates) and the click to its DispatchMouseDown.

#include "framework/controls/XScanObjectRef.h"

class XAnimation;

class XScanAnimationRef : public XScanObjectRef {
public:
    explicit XScanAnimationRef(XAnimation *animation) : animation_(animation) {}

    bool IsScannable() const override;
    void GetPoint(XPoint &point) const override;
    void Activate() override;

    XAnimation *GetAnimation() const { return animation_; }

private:
    XAnimation *animation_;
};
