/*
 * Stores and streams a control's value and enabled flag. A setter compares, stores through the
 * virtual Store method and invalidates last, so a subclass's side effects have run before the pane
 * is marked for redraw. Reading from a stream sets the fields directly, without the setters or
 * Store methods.
 */
#include "framework/controls/XControl.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"

XControl::XControl(uint32_t id, XPane *parent, const XRect &bounds) : XPane(id, parent, bounds) {}

XControl::XControl(XInStream *stream) : XPane(stream) {
    if (stream != nullptr) {
        ReadControlFields(*stream);
    }
}

// Pure in the header to keep the class abstract, yet derived destructors call it, so it needs this
// definition.
XControl::~XControl() = default;

void XControl::ReadControlFields(XInStream &stream) {
    value_ = stream.ReadLong();
    enabled_ = stream.ReadBool() ? 1 : 0;
}

void XControl::ReadFrom(XInStream &stream) {
    XPane::ReadFrom(stream);
    ReadControlFields(stream);
}

void XControl::WriteTo(XOutStream &stream) const {
    XPane::WriteTo(stream);
    stream.WriteLong(value_);
    // Written as a flag, so an enabled word of 2 reads back as 1.
    stream.WriteBool(enabled_ != 0);
}

void XControl::SetEnabled(int32_t enabled, bool redraw) {
    if (enabled == enabled_) {
        return;
    }
    StoreEnabled(enabled, redraw);
    if (redraw) {
        Invalidate(1);
    }
}

void XControl::SetValue(int32_t value, bool redraw) {
    if (value == value_) {
        return;
    }
    StoreValue(value, redraw);
    if (redraw) {
        Invalidate(1);
    }
}

void XControl::StoreEnabled(int32_t enabled, bool) {
    enabled_ = enabled;
}

void XControl::StoreValue(int32_t value, bool) {
    value_ = value;
}
