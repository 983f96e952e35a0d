#pragma once
// XAnimButton: an animation control drawn from an image strip (XImageGroup). Frame 0 is the
// button at rest, frame 1 pressed, frame 2 (when the strip has more than two) disabled, shown
// while the animation is inactive. Transparent pixels of the current frame take no clicks.

#include "framework/controls/XAnimControl.h"

#include <cstdint>

class XImageGroup;

class XAnimButton : public XAnimControl {
public:
    // Takes the group over.
    XAnimButton(XImageGroup *group, const XPoint &position, XAnimationLayer *layer);
    XAnimButton(int32_t imageId, int32_t count, const XPoint &position, XAnimationLayer *layer);
    ~XAnimButton() override;

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void GetBounds(XRect &bounds) const override;
    bool HitTest(const XPoint &point) override;

    // Shows the pressed look at once and holds it 66 ms, so even a quick click is seen.
    void Press(const XEvent &event, int32_t inside) override;
    void TrackInside(const XEvent &event, int32_t inside) override;
    void Release(const XEvent &event, int32_t inside) override;

    virtual void SetImages(int32_t imageId, int32_t count);
    // Takes the group over; null changes nothing.
    virtual void SetImageGroup(XImageGroup *group);
    // A click without the mouse: the pressed look for 133 ms, then the click notification.
    virtual void Click();
    virtual void ShowPressed(int32_t ms);
    virtual int32_t FrameIndex() const;

    XImageGroup *GetImageGroup() const { return imageGroup_; }
    int32_t GetImageCount() const { return imageCount_; }
    bool IsPressed() const { return pressed_ != 0; }

    static constexpr int32_t kPressWaitMs = 66;
    static constexpr int32_t kClickWaitMs = 133;

protected:
    XImageGroup *imageGroup_;
    int32_t imageCount_;
    int32_t pressed_ = 0;
};
