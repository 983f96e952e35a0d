#pragma once
// XDragTracker: runs one drag (see MDragSource.h) from the press to the release, on its own copy
// of the data, for the pane of the layer that carries the drag pictures.
//
// At the press it makes one picture per item, in front of every ordinary animation (the drag
// order): the item's picture blended translucently on a Pentium-class machine
// (ZTranslucentPixMapAnimation), the item's prepared or own picture drawn plainly elsewhere, and
// a grey outline of the item's rectangle for an item without a picture (ZRectAnimation). Each
// move carries the pictures along and finds the target under the mouse: the old target's
// highlight goes off before the new one's comes on. The release records the outcome in the data,
// drops it on the target (after switching its highlight off), or, with no target, glides the
// pictures back to the press point over 333 ms; then the source is told, and the pictures go
// with the tracker.
//
// The glide runs on the user-interface thread without the message loop: each frame moves the
// pictures, repaints the pane at once and waits through the host's busy wait (platform::WaitMs),
// so a test host's settable clock carries it.

#include "framework/display/XDragData.h"
#include "framework/display/XTracker.h"

#include <cstdint>
#include <vector>

class MDragTarget;
class XAnimation;
class XAnimationLayer;

class XDragTracker : public XTracker {
public:
    static constexpr uint32_t kZoomBackMs = 333;
    // How long each frame of the glide waits before the next.
    static constexpr uint32_t kZoomFrameMs = 10;

    XDragTracker(const XDragData &data, XAnimationLayer *layer, int32_t hideCursor);
    // Deletes the pictures, the last made first; each erases its area as it goes.
    ~XDragTracker() override;

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;
    virtual void ZoomBack();

    const XDragData &GetData() const { return fData; }
    MDragTarget *GetTarget() const { return fTarget; }
    const std::vector<XAnimation *> &GetImages() const { return fImages; }

    // A target being destroyed is forgotten by the drag under way.
    static void ForgetTarget(MDragTarget *target);

private:
    // Moves the pictures and the data's drag position to the point.
    void MoveTo(const XPoint &where);

    int32_t fHideCursor;
    std::vector<XAnimation *> fImages;
    XDragData fData;
    XAnimationLayer *fLayer;
    MDragTarget *fTarget = nullptr;
    bool cursorHidden_ = false;
};
