#pragma once
// XAnimationCheckboxTracker: the press of a sprite check box. While the mouse is over the
// animation the pressed image shows, else the normal one. "Over" always means over the normal
// image's opaque pixels (by the layer's hit test, so an animation in front hides it): a pressed
// image of another outline neither widens nor narrows the button. At the press the pane is
// repainted at once and 66 ms pass (the host's busy wait), so even a quick click shows the
// pressed image. The release leaves the image as it is and calls the pane's hook.
//
// XAnimationButtonTracker (its own header) puts the normal image back at the release instead.

#include "framework/display/XTracker.h"

class XSpriteAnimation;

class XAnimationCheckboxTracker : public XTracker {
public:
    static constexpr uint32_t kPressedLookMs = 66;

    XAnimationCheckboxTracker(XSpriteAnimation *animation, int32_t normalId, int32_t pressedId);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;

    // The point is in the pane's coordinates.
    virtual bool IsInside(const XPoint &point);
    virtual void SetHilite(bool on);

    bool GetInside() const { return inside_; }
    XSpriteAnimation *GetAnimation() const { return animation_; }

protected:
    XSpriteAnimation *animation_;
    int32_t normalId_;
    int32_t pressedId_;
    bool inside_ = false;
};
