#pragma once
// XAnimationTracker: drags an animation with the mouse, inside a limit of allowed positions.
// At the press it raises the animation to the drag order (kDragOrder, at the front of that
// order), so it is drawn above everything while it moves; at the release it goes back to the
// place in its layer's drawing order it had before, where the release leaves it. The cursor may
// be hidden meanwhile. The tracker works for the pane of the animation's layer.

#include "framework/display/XAnimationLayer.h"
#include "framework/display/XTracker.h"

class XAnimationTracker : public XTracker {
public:
    // Continuous: a move step for every poll, moved or not.
    XAnimationTracker(XAnimation *animation, const XEvent &press, bool hideCursor,
                      bool continuous = false);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    // Restores the order; the release itself does not move the animation.
    void TrackEnd(const XEvent &event) override;

    // The positions that keep the whole animation (at its present size) inside the rectangle.
    virtual void SetLimitRect(const XRect &rect);
    // Clamps x to the limit's left and right and y to its top and bottom, ends included; with
    // a range narrower than nothing the lower end is tested first.
    virtual void Constrain(XPoint &point);
    virtual void SaveOrder();
    virtual void RestoreOrder();
    virtual void Raise();
    // Only when the tracker hides the cursor.
    virtual void ShowCursor(bool show);

    const XRect &GetLimit() const { return limit_; }
    XAnimation *GetAnimation() const { return animation_; }
    const XPoint &GetGrabOffset() const { return grabOffset_; }

private:
    bool hideCursor_;
    XRect limit_{-32000, -32000, 32000, 32000};
    XAnimation *animation_;
    XPoint grabOffset_;
    XAnimStackPosition savedOrder_;
};
