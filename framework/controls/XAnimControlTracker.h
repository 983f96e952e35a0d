#pragma once
// XAnimControlTracker: follows a press on an animation control to its release, telling the
// control at each step whether the mouse is over it. It works for the pane of the control's
// layer. "Over it" is the layer's own hit test, so an animation in front of the control, or the
// layer's hit-test floor, hides it just as at the press.

#include "framework/display/XTracker.h"

class XAnimControl;

class XAnimControlTracker : public XTracker {
public:
    // A continuous tracker calls TrackMove on every poll, even with the mouse standing still.
    XAnimControlTracker(XAnimControl *control, bool continuous);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;
    virtual int32_t IsInside(const XPoint &point);

    XAnimControl *GetControl() const { return control_; }

private:
    XAnimControl *control_;
};
