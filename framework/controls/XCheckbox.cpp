/*
 * Makes a toggling button by overriding HiliteValue, while the press, tracking and command come
 * from XButton. XButton records the value when a press begins and asks here for the matching value
 * at each hilite change. One reserved word follows the button's fields and must be read and
 * written there to keep the stream aligned.
 */
#include "framework/controls/XCheckbox.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"

#include <new>

XCheckbox::XCheckbox(uint32_t id, XPane *parent, const XPoint &position, int32_t imageId,
                     int32_t frameCount)
    : XButton(id, parent, position, imageId, frameCount, true) {}

XCheckbox::XCheckbox(uint32_t id, XPane *parent, const XPoint &position, XImageGroup *group)
    : XButton(id, parent, position, group, true) {}

XCheckbox::XCheckbox(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
                     int32_t imageId, int32_t frameCount)
    : XButton(id, parent, position, imageId, frameCount, true) {
    // Has to follow the base constructor, which sizes the pane to one frame.
    SetSize(XPoint(size.width, size.height), true);
}

XCheckbox::XCheckbox(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
                     XImageGroup *group)
    : XButton(id, parent, position, group, true) {
    SetSize(XPoint(size.width, size.height), true);
}

XCheckbox::XCheckbox(XInStream *stream) : XButton(stream) {
    if (stream != nullptr) {
        reserved_ = static_cast<int32_t>(stream->ReadULong());
    }
}

void XCheckbox::ReadFrom(XInStream &stream) {
    XButton::ReadFrom(stream);
    reserved_ = static_cast<int32_t>(stream.ReadULong());
}

void XCheckbox::WriteTo(XOutStream &stream) const {
    XButton::WriteTo(stream);
    stream.WriteULong(static_cast<uint32_t>(reserved_));
}

uint32_t XCheckbox::GetClassCode() const {
    return MakeFourCharCode("CkBx");
}

int32_t XCheckbox::HiliteValue() const {
    // A press value of 0 gives 1 while hilited and 0 again once the mouse leaves; a press value of
    // 1 gives 0 and then 1.
    if (hilite_ != 0) {
        return pressValue_ == 0 ? 1 : 0;
    }
    return pressValue_;
}

std::unique_ptr<XStreamable> CheckBoxClassCreatorFunctor::Create(XInStream *stream) {
    try {
        return std::make_unique<XCheckbox>(stream);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// Called from XButton's InstallStockClasses together with the other button kinds.
void CheckBoxClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(MakeFourCharCode("CkBx"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new CheckBoxClassCreatorFunctor);
    });
}
