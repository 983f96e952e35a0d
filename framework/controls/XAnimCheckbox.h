#pragma once
// XAnimCheckbox: an animation button with a value that a click toggles (a radio button, built on
// it, only sets it). The strip's frames, by count:
//   2: off, on
//   3: off, on, disabled
//   4: off, on, off pressed, on pressed
//   6: off, on, off pressed, on pressed, disabled off, disabled on
// With fewer than four frames there is no pressed look, so the toggled value shows while the
// mouse is over the box; with four or more the hilite shows the press. Other counts keep the
// active frames when inactive.

#include "framework/controls/XAnimButton.h"

class XAnimCheckbox : public XAnimButton {
public:
    XAnimCheckbox(XImageGroup *group, const XPoint &position, XAnimationLayer *layer);
    XAnimCheckbox(int32_t imageId, int32_t count, const XPoint &position, XAnimationLayer *layer);

    void Press(const XEvent &event, int32_t inside) override;
    void TrackInside(const XEvent &event, int32_t inside) override;
    void Release(const XEvent &event, int32_t inside) override;
    int32_t FrameIndex() const override;

    bool Toggles() const { return toggles_ != 0; }

protected:
    // The look while the mouse is (or is not) over the box during a press.
    void ShowTracking(int32_t inside);

    int32_t valueAtPress_ = 0;
    int32_t toggles_ = 1;
};
