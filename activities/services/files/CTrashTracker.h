#pragma once
// CTrashTracker: the drag of a work out of the trash can. When nothing takes the work, its
// picture glides back into the can over 333 ms instead of to the press point, shrinking to the
// can's width as it goes, so the child sees where it went.

#include "framework/core/XRect.h"
#include "framework/display/XDragTracker.h"

#include <cstdint>

class CTrashTracker : public XDragTracker {
public:
    CTrashTracker(const XRect &canRect, const XDragData &data, XAnimationLayer *layer,
                  int32_t hideCursor);

    void ZoomBack() override;

    // Where a picture that set out from `start` stands `elapsedMs` into the glide to `end`
    // (each coordinate cut toward zero); `end` from 333 ms on.
    static XPoint GlidePoint(const XPoint &start, const XPoint &end, uint32_t elapsedMs);

private:
    XRect canRect_;
};
