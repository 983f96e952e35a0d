#pragma once
// XScrollableAnimation: an animation that shows a fixed-size view onto a larger content area,
// seen from a movable scroll origin. It is also a command target, so that it takes the Page Up,
// Page Down, Home and End keys and tells its command chain about each scroll ('ScrP') and each
// change of the content size ('RszP'). Both commands go through its own target first, with
// itself as the sender, then along the chain (arrow buttons put themselves there).
//
// Scrolling clamps the origin to 0 from below; with keep-in-content set (the default) the view
// is then pulled back so it shows nothing beyond the content's right or bottom edge, never past
// origin 0. Auto-scroll moves one step toward a mouse point outside the view, then pauses with
// the framework's busy wait; the farther out the mouse, the shorter the pause.

#include "framework/core/FourCharCode.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"
#include "framework/display/XAnimation.h"

#include <cstdint>

inline constexpr int32_t kScrolledCommand = static_cast<int32_t>(MakeFourCharCode("ScrP"));
inline constexpr int32_t kResizedCommand = static_cast<int32_t>(MakeFourCharCode("RszP"));

class XScrollableAnimation : public XAnimation, public XCmdTarget {
public:
    XScrollableAnimation(XAnimationLayer *layer, XCmdTarget *nextTarget, const XRect &viewRect);
    ~XScrollableAnimation() override;

    void GetBounds(XRect &bounds) const override;

    // Each returns nonzero when something moved (redrawn, or a target took the command).
    virtual int ScrollTo(const XPoint &origin, bool redraw);
    // Moves by whole scroll steps.
    virtual int ScrollBy(const XPoint &steps, bool redraw);
    virtual void AutoScroll(const XPoint &mousePoint);
    virtual int SetContentSize(const XSize &size, bool redraw);
    virtual void SetScrollStep(const XPoint &step);
    virtual int ScrollToClamped(const XPoint &origin, bool redraw);
    virtual int ApplyContentSize(const XSize &size, bool redraw);
    // The pause after an auto-scroll step, in milliseconds, for a mouse `distance` pixels out.
    virtual int32_t AutoScrollDelay(int32_t distance) const;
    virtual XRect GetViewRect(const XSize &size) const;
    virtual void SetKeepInContent(bool keep);
    virtual void SetAuxFlag(int32_t flag);
    virtual int KeepInContent(bool redraw);

    // Page Up, Page Down, End and Home.
    int HandleKeyDown(XEvent *event) override;

    XPoint GetScrollOrigin() const { return scrollRect_.TopLeft(); }
    const XRect &GetScrollRect() const { return scrollRect_; }
    const XSize &GetContentSize() const { return contentSize_; }
    const XSize &GetViewSize() const { return viewSize_; }
    const XPoint &GetScrollStep() const { return scrollStep_; }
    bool GetKeepInContent() const { return keepInContent_ != 0; }
    int32_t GetAuxFlag() const { return auxFlag_; }

protected:
    XSize contentSize_;
    int32_t keepInContent_ = 1;
    int32_t auxFlag_ = 1;
    int32_t minScrollDelay_ = 5;
    int32_t baseScrollDelay_ = 150;
    int32_t scrollDelayPerPixel_ = 3;
    XSize viewSize_;
    XRect scrollRect_;
    XPoint scrollStep_{1, 1};
};
