#pragma once
// XImageGroup: a horizontal strip of equal frames in one pixel map, the pictures of the pane
// buttons and of the animation controls. Frame i starts at (i x frame width, 0); the frame width
// is the picture's width divided by the count, so columns left over at the right never show.
// Colour index 0 is transparent: it neither draws (with copy flag 1) nor takes clicks.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"

#include <cstdint>

class XDrawer;
class XImageResource;
class XPixelMap;

class XImageGroup {
public:
    // The picture is made from the image resource (CResourceException when it is missing).
    // A count below 1 is refused with XRangeException: every frame measure divides by it.
    XImageGroup(int32_t count, int32_t imageId);
    XImageGroup(int32_t count, XImageResource *image);
    // Takes the picture over when `ownsPicture` is set.
    XImageGroup(int32_t count, XPixelMap *picture, bool ownsPicture);
    virtual ~XImageGroup();
    XImageGroup(const XImageGroup &) = delete;
    XImageGroup &operator=(const XImageGroup &) = delete;

    int32_t GetCount() const { return count_; }
    // The size of one frame.
    XSize GetSize() const;
    XPoint GetFrameOrigin(int32_t index) const;
    XRect GetFrameRect(int32_t index) const;
    // The point is relative to the frame's top left; a point outside the frame is transparent.
    bool IsTransparentAt(int32_t index, const XPoint &point) const;
    void DrawFrame(int32_t index, XDrawer &drawer, const XPoint &position, const XRect *clip,
                   uint32_t mode) const;
    void DrawFrameInto(int32_t index, XPixelMap &dest, const XPoint &point, uint32_t mode,
                       uint32_t flags) const;
    XPixelMap *GetPicture() const { return picture_; }

private:
    static int32_t CheckedCount(int32_t count);

    int32_t count_;
    XPixelMap *picture_;
    bool ownsPicture_;
};
