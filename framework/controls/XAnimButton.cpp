/*
 * Draws and hit-tests a button by the frame FrameIndex picks from its state. Press, TrackInside
 * and Release arrive from the press handling and change the hilite and pressed flag; Click plays
 * the same look without the mouse. The image group belongs to the button and is replaced through
 * SetImageGroup.
 */
#include "framework/controls/XAnimButton.h"

#include "framework/controls/XImageGroup.h"
#include "platform/Host.h"

#include <memory>

XAnimButton::XAnimButton(XImageGroup *group, const XPoint &position, XAnimationLayer *layer)
    : XAnimControl(position, layer), imageGroup_(group),
      imageCount_(group != nullptr ? group->GetCount() : 0) {}

XAnimButton::XAnimButton(int32_t imageId, int32_t count, const XPoint &position,
                         XAnimationLayer *layer)
    : XAnimControl(position, layer), imageGroup_(new XImageGroup(count, imageId)),
      imageCount_(count) {}

XAnimButton::~XAnimButton() {
    delete imageGroup_;
}

void XAnimButton::Draw(XDrawer &drawer, const XRect &clip) {
    if (imageGroup_ != nullptr) {
        imageGroup_->DrawFrame(FrameIndex(), drawer, position_, &clip, 1);
    }
}

void XAnimButton::GetBounds(XRect &bounds) const {
    bounds = XRect(position_, imageGroup_ != nullptr ? imageGroup_->GetSize() : XSize());
}

bool XAnimButton::HitTest(const XPoint &point) {
    // The pixel test needs a point relative to the button: at position (100, 50), a click at (110,
    // 55) tests frame pixel (10, 5).
    return XAnimation::HitTest(point) && imageGroup_ != nullptr &&
           !imageGroup_->IsTransparentAt(FrameIndex(), point - position_);
}

void XAnimButton::Press(const XEvent &, int32_t inside) {
    pressed_ = 1;
    SetHilite(inside);
    UpdatePane();
    platform::WaitMs(kPressWaitMs);
}

void XAnimButton::TrackInside(const XEvent &, int32_t inside) {
    SetHilite(inside);
}

void XAnimButton::Release(const XEvent &event, int32_t inside) {
    pressed_ = 0;
    // Cleared before the base call, which repaints and then notifies, so the button is already
    // drawn at rest when the click is handled.
    SetHilite(0);
    XAnimControl::Release(event, inside);
}

void XAnimButton::SetImages(int32_t imageId, int32_t count) {
    SetImageGroup(new XImageGroup(count, imageId));
}

void XAnimButton::SetImageGroup(XImageGroup *group) {
    if (group == nullptr) {
        return;
    }
    // The bounds come from the group's size, so the area is invalidated under the old group and
    // again under the new one.
    Invalidate(false);
    delete imageGroup_;
    imageGroup_ = group;
    imageCount_ = group->GetCount();
    Invalidate(true);
}

void XAnimButton::Click() {
    ShowPressed(kClickWaitMs);
    Notify(kAnimControlClicked);
}

void XAnimButton::ShowPressed(int32_t ms) {
    SetHilite(1);
    UpdatePane();
    platform::WaitMs(static_cast<uint32_t>(ms));
    SetHilite(0);
}

int32_t XAnimButton::FrameIndex() const {
    if (!IsActive() && imageCount_ > 2) {
        return 2;
    }
    return hilite_ != 0 ? 1 : 0;
}
