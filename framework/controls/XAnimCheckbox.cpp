/*
 * Turns a press into a value change in three steps. Press records the starting value as 0 or 1,
 * ShowTracking previews the result while the mouse moves, and Release computes the final value.
 * The preview may already have changed value_, so the result has to come from valueAtPress_.
 */
#include "framework/controls/XAnimCheckbox.h"

#include "platform/Host.h"

XAnimCheckbox::XAnimCheckbox(XImageGroup *group, const XPoint &position, XAnimationLayer *layer)
    : XAnimButton(group, position, layer) {}

XAnimCheckbox::XAnimCheckbox(int32_t imageId, int32_t count, const XPoint &position,
                             XAnimationLayer *layer)
    : XAnimButton(imageId, count, position, layer) {}

void XAnimCheckbox::ShowTracking(int32_t inside) {
    if (imageCount_ < 4) {
        SetValue(inside != valueAtPress_ ? 1 : 0);
    } else {
        SetHilite(inside);
    }
}

void XAnimCheckbox::Press(const XEvent &, int32_t inside) {
    pressed_ = 1;
    valueAtPress_ = value_ != 0 ? 1 : 0;
    ShowTracking(inside != 0 ? 1 : 0);
    UpdatePane();
    platform::WaitMs(kPressWaitMs);
}

void XAnimCheckbox::TrackInside(const XEvent &, int32_t inside) {
    ShowTracking(inside != 0 ? 1 : 0);
}

void XAnimCheckbox::Release(const XEvent &event, int32_t inside) {
    pressed_ = 0;
    SetHilite(0);
    const int32_t in = inside != 0 ? 1 : 0;
    // With a starting value of 1, a toggling box released inside gets 0 and one released outside
    // gets 1 back. With toggles_ 0, inside gives 1 and outside the starting value.
    SetValue(toggles_ != 0 ? (in != valueAtPress_ ? 1 : 0) : (in != 0 ? 1 : valueAtPress_));
    XAnimControl::Release(event, inside);
}

int32_t XAnimCheckbox::FrameIndex() const {
    if (!IsActive()) {
        if (imageCount_ == 3) {
            return 2;
        }
        if (imageCount_ == 6) {
            return value_ != 0 ? 5 : 4;
        }
    }
    const int32_t base = value_ != 0 ? 1 : 0;
    // In a strip of four, on and hilited, base 1 plus 2 gives frame 3.
    return imageCount_ >= 4 && hilite_ != 0 ? base + 2 : base;
}
