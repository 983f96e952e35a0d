/*
 * Keeps the buttons of a group exclusive by way of one list shared by all instances. The
 * constructors join the list and the destructor leaves it. A change to 1 reaches TurnOffOthers
 * through StoreValue, or through Activate when a press has held it back, and TurnOffOthers then
 * sets the rest of the group to 0.
 */
#include "framework/controls/XRadioButton.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/core/XSortedByPtrList.h"

#include <new>
#include <vector>

namespace {

XSortedByPtrList<XRadioButton *> &RadioList() {
    static XSortedByPtrList<XRadioButton *> list;
    return list;
}

} // namespace

XRadioButton::XRadioButton(uint32_t id, XPane *parent, const XPoint &position, int32_t imageId,
                           int32_t group, int32_t frameCount)
    : XButton(id, parent, position, imageId, frameCount, true), group_(group) {
    Join();
}

XRadioButton::XRadioButton(uint32_t id, XPane *parent, const XPoint &position,
                           XImageGroup *imageGroup, int32_t group)
    : XButton(id, parent, position, imageGroup, true), group_(group) {
    Join();
}

XRadioButton::XRadioButton(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
                           int32_t imageId, int32_t group, int32_t frameCount)
    : XButton(id, parent, position, imageId, frameCount, true), group_(group) {
    SetSize(XPoint(size.width, size.height), true);
    Join();
}

XRadioButton::XRadioButton(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
                           XImageGroup *imageGroup, int32_t group)
    : XButton(id, parent, position, imageGroup, true), group_(group) {
    SetSize(XPoint(size.width, size.height), true);
    Join();
}

// A null stream leaves the group at 0, but the button still joins the list.
XRadioButton::XRadioButton(XInStream *stream) : XButton(stream) {
    if (stream != nullptr) {
        group_ = static_cast<int32_t>(stream->ReadULong());
    }
    Join();
}

// The list holds bare pointers, so a destroyed button left in it would be followed by the next
// TurnOffOthers.
XRadioButton::~XRadioButton() {
    RadioList().Remove(this);
}

void XRadioButton::Join() {
    if (!RadioList().Contains(this)) {
        RadioList().Insert(this);
    }
}

int32_t XRadioButton::CountRadioButtons() {
    return RadioList().GetCount();
}

void XRadioButton::ReadFrom(XInStream &stream) {
    XButton::ReadFrom(stream);
    group_ = static_cast<int32_t>(stream.ReadULong());
}

void XRadioButton::WriteTo(XOutStream &stream) const {
    XButton::WriteTo(stream);
    stream.WriteULong(static_cast<uint32_t>(group_));
}

uint32_t XRadioButton::GetClassCode() const {
    return MakeFourCharCode("Rbtn");
}

void XRadioButton::StoreValue(int32_t value, bool redraw) {
    // Read before the base call stores the new value; afterwards a change could no longer be told
    // from a repeat.
    const int32_t old = GetValue();
    XButton::StoreValue(value, redraw);
    if (tracking_ != 0 || value == old) {
        return;
    }
    if (value == 1) {
        TurnOffOthers();
    }
}

// Does the work that StoreValue skips while tracking_ is set. The group is settled before the
// command goes out, so its receiver finds the others already off.
void XRadioButton::Activate() {
    if (GetValue() == 1) {
        TurnOffOthers();
    }
    IssueCommand(command_);
}

// With pressValue_ nonzero the result is 1 even when hilite_ is 0.
int32_t XRadioButton::HiliteValue() const {
    return pressValue_ != 0 ? 1 : hilite_;
}

void XRadioButton::TurnOffOthers() {
    // Collected first, so the walk does not depend on what the value changes do.
    std::vector<XRadioButton *> others;
    ZRBNode *position = RadioList().First();
    while (XRadioButton *radio = RadioList().Next(position)) {
        if (radio != this && radio->group_ == group_) {
            others.push_back(radio);
        }
    }
    // A value of 0 fails the last test in StoreValue, so turning a button off does not start
    // another round.
    for (XRadioButton *radio : others) {
        radio->SetValue(0, true);
    }
}

std::unique_ptr<XStreamable> RadioButtonClassCreatorFunctor::Create(XInStream *stream) {
    try {
        return std::make_unique<XRadioButton>(stream);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void RadioButtonClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(MakeFourCharCode("Rbtn"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new RadioButtonClassCreatorFunctor);
    });
}
