/*
 * Runs a pane button from press to command and keeps its picture in step. A press makes a tracker,
 * whose callbacks record the value, follow the mouse through SetHilite and end in Activate when
 * released inside. SetHilite takes the value from HiliteValue, and FrameIndex turns it into the
 * frame that drawing and transparent hit testing share.
 */
#include "framework/controls/XButton.h"

#include "framework/controls/XCheckbox.h"
#include "framework/controls/XImageGroup.h"
#include "framework/controls/XPushButton.h"
#include "framework/controls/XRadioButton.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/display/XTracker.h"

#include <new>

XButton::XButton(uint32_t id, XPane *parent, const XPoint &position, int32_t imageId,
                 int32_t frameCount, bool transparent)
    : XControl(id, parent, XRect(position, XSize())),
      imageGroup_(new XImageGroup(frameCount, imageId)), imageID_(imageId),
      command_(static_cast<int32_t>(id)), transparent_(transparent ? 1 : 0) {
    SetOpaque(!transparent);
    // The base was given an empty size, because the size is known only once the strip is loaded.
    SetSizeToFrame();
}

XButton::XButton(uint32_t id, XPane *parent, const XPoint &position, XImageGroup *group,
                 bool transparent)
    : XControl(id, parent, XRect(position, group != nullptr ? group->GetSize() : XSize())),
      imageGroup_(group), command_(static_cast<int32_t>(id)), transparent_(transparent ? 1 : 0) {
    SetOpaque(!transparent);
}

XButton::XButton(XInStream *stream) : XControl(stream) {
    if (stream != nullptr) {
        // The base constructor has already read its own part of the stream; calling ReadFrom here
        // would read that part twice.
        ReadButtonFields(*stream);
    }
    SetOpaque(transparent_ == 0);
}

XButton::~XButton() {
    delete imageGroup_;
}

void XButton::ReadButtonFields(XInStream &stream) {
    // Order and widths must mirror WriteTo, or the fields that follow are read from the wrong
    // place.
    imageID_ = stream.ReadLong();
    const int32_t frameCount = stream.ReadShort();
    command_ = static_cast<int32_t>(stream.ReadULong());
    transparent_ = stream.ReadBool() ? 1 : 0;
    tracking_ = stream.ReadBool() ? 1 : 0;
    pressValue_ = stream.ReadLong();
    hilite_ = stream.ReadBool() ? 1 : 0;
    // Made before the old group is deleted, so an exception from its constructor leaves
    // imageGroup_ valid.
    auto *group = new XImageGroup(frameCount, imageID_);
    delete imageGroup_;
    imageGroup_ = group;
    SetOpaque(transparent_ == 0);
    SetSizeToFrame();
}

void XButton::ReadFrom(XInStream &stream) {
    XControl::ReadFrom(stream);
    ReadButtonFields(stream);
}

void XButton::WriteTo(XOutStream &stream) const {
    XControl::WriteTo(stream);
    stream.WriteLong(imageID_);
    stream.WriteShort(static_cast<int16_t>(imageGroup_ != nullptr ? imageGroup_->GetCount() : 0));
    stream.WriteULong(static_cast<uint32_t>(command_));
    stream.WriteBool(transparent_ != 0);
    stream.WriteBool(tracking_ != 0);
    stream.WriteLong(pressValue_);
    stream.WriteBool(hilite_ != 0);
}

uint32_t XButton::GetClassCode() const {
    return MakeFourCharCode("Butn");
}

void XButton::SetSizeToFrame() {
    if (imageGroup_ != nullptr) {
        const XSize frame = imageGroup_->GetSize();
        SetSize(XPoint(frame.width, frame.height), true);
    }
}

void XButton::DrawContent(XDrawer &drawer, const XRect *rect) {
    if (imageGroup_ != nullptr) {
        imageGroup_->DrawFrame(FrameIndex(), drawer, XPoint(0, 0), rect,
                               static_cast<uint32_t>(transparent_));
    }
}

bool XButton::IsTransparentPixel(const XPoint &point) const {
    // Without a group every point counts as transparent, so a transparent button then takes no
    // hits.
    return imageGroup_ == nullptr || imageGroup_->IsTransparentAt(FrameIndex(), point);
}

bool XButton::HitTest(const XPoint &point, XPaneHitTestFilter *filter) {
    if (!XControl::HitTest(point, filter)) {
        return false;
    }
    return transparent_ == 0 || !IsTransparentPixel(point);
}

int XButton::HandleMouseDown(const XEvent &) {
    if (IsEnabled() != 0) {
        // Made, it is the current tracker; the dispatching pane begins it with this press.
        new XTracker(this, false);
    }
    return 1;
}

void XButton::TrackBegin(XTracker &, const XEvent &) {
    // Recorded before SetHilite, since a HiliteValue override may compute the new value from it.
    pressValue_ = GetValue();
    tracking_ = 1;
    SetHilite(1);
}

void XButton::TrackMove(XTracker &, const XEvent &event) {
    const bool inside = HitTest(event.GetWhere(), nullptr);
    if (inside && hilite_ == 0) {
        SetHilite(1);
    } else if (!inside && hilite_ != 0) {
        SetHilite(0);
    }
}

void XButton::TrackEnd(XTracker &tracker, const XEvent &event) {
    // Brings the hilite up to date for the release point, which may differ from the last move.
    TrackMove(tracker, event);
    tracking_ = 0;
    if (HitTest(event.GetWhere(), nullptr)) {
        // The hilite is still set here; clearing it first would make a check box's HiliteValue go
        // back to the old value.
        Activate();
    }
}

void XButton::Click() {
    // Recorded anew for each click, so that a check box clicked twice goes from 0 to 1 and back to
    // 0.
    pressValue_ = GetValue();
    SetHilite(1);
    Activate();
}

void XButton::Activate() {
    IssueCommand(command_);
}

void XButton::IssueCommand(int32_t command) {
    SendCommand(command);
}

void XButton::SetHilite(int32_t hilite) {
    hilite_ = hilite;
    const int32_t value = HiliteValue();
    // The hilite is stored in any case, but only a changed value causes a redraw, which Update
    // carries out at once.
    if (value != GetValue()) {
        SetValue(value, true);
        Update();
    }
}

int32_t XButton::HiliteValue() const {
    return hilite_ != 0 ? 1 : 0;
}

int32_t XButton::FrameIndex() const {
    return IsEnabled() != 0 ? GetValue() : 2;
}

void XButton::InstallStockClasses() {
    ButtonClassCreatorFunctor::Install();
    PushButtonClassCreatorFunctor::Install();
    CheckBoxClassCreatorFunctor::Install();
    RadioButtonClassCreatorFunctor::Install();
}

std::unique_ptr<XStreamable> ButtonClassCreatorFunctor::Create(XInStream *stream) {
    try {
        return std::make_unique<XButton>(stream);
    } catch (const std::bad_alloc &) {
        // Only a failed allocation becomes null; other exceptions pass through to the caller.
        return nullptr;
    }
}

void ButtonClassCreatorFunctor::Install() {
    // The code must equal the one GetClassCode returns, so that a written button finds this
    // creator when read back.
    XReanimator::SetStandardCreator(MakeFourCharCode("Butn"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new ButtonClassCreatorFunctor);
    });
}
