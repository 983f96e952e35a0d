#pragma once
// XAnimControl: the base of the controls that live as animations on an animation layer
// (buttons, check boxes, radio buttons, repeaters). A control holds a value and a hilite, both 0
// or 1; a completed click reaches the control itself as the notification kAnimControlClicked,
// and the classes built on these controls turn it into a command in their Notify.
//
// A press starts a tracker (XAnimControlTracker) that calls Press, TrackInside and Release;
// while single-switch scanning runs, a press is a complete click at once, with no tracking,
// since the switch gives no release to wait for.

#include "framework/display/XAnimation.h"

#include <cstdint>

class XBasicPane;

// The notification of a completed click of an animation control.
inline constexpr int32_t kAnimControlClicked = -100;

class XAnimControl : public XAnimation {
public:
    // The position is the owner's to apply; the control does not move itself.
    XAnimControl(const XPoint &position, XAnimationLayer *layer);

    // Always handled.
    bool HandleMouseDown(const XEvent &event) override;

    // Store a new state and redraw; an equal state does nothing.
    virtual void SetHilite(int32_t state);
    virtual void SetValue(int32_t value);
    virtual void Press(const XEvent &event, int32_t inside) = 0;
    virtual void TrackInside(const XEvent &event, int32_t inside) = 0;
    // Repaints the pane at once and, released inside, notifies the click.
    virtual void Release(const XEvent &event, int32_t inside);

    int32_t GetValue() const { return value_; }
    int32_t GetHilite() const { return hilite_; }

    // Whether a press should act as a whole click: the scanning manager is scanning.
    static bool IsScanning();

protected:
    // Repaints the pane of the control's layer now, so a pressed look shows before a wait.
    void UpdatePane();

    int32_t value_ = 0;
    int32_t hilite_ = 0;
};
