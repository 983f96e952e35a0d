/*
 * Refines a button in two ways: a click must land on a visible pixel of the picture, and Flash can
 * show a press from code without a mouse.
 */
#include "framework/controls/XPushButton.h"

#include "platform/Host.h"

#include <new>

XPushButton::XPushButton(uint32_t id, XPane *parent, const XPoint &position, int32_t imageId,
                         int32_t frameCount)
    : XButton(id, parent, position, imageId, frameCount, true) {}

XPushButton::XPushButton(uint32_t id, XPane *parent, const XPoint &position, XImageGroup *group)
    : XButton(id, parent, position, group, true) {}

XPushButton::XPushButton(XInStream *stream) : XButton(stream) {}

uint32_t XPushButton::GetClassCode() const {
    return MakeFourCharCode("Pbtn");
}

bool XPushButton::HitTest(const XPoint &point, XPaneHitTestFilter *filter) {
    // The pixel is looked at only once the base test has accepted the point.
    return XButton::HitTest(point, filter) && !IsTransparentPixel(point);
}

void XPushButton::Activate() {
    SetHilite(0);
    IssueCommand(command_);
}

// The first Update is needed because the wait blocks: without it frame 1 might not be seen. The
// value ends at 0 whatever it was before.
void XPushButton::Flash(int32_t ms) {
    SetValue(1, true);
    Update();
    platform::WaitMs(static_cast<uint32_t>(ms));
    SetValue(0, true);
    Update();
}

std::unique_ptr<XStreamable> PushButtonClassCreatorFunctor::Create(XInStream *stream) {
    try {
        return std::make_unique<XPushButton>(stream);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void PushButtonClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(MakeFourCharCode("Pbtn"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new PushButtonClassCreatorFunctor);
    });
}
