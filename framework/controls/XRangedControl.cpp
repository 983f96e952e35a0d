/*
 * Holds a control's value between two limits. SetValue clamps before passing on to the base class,
 * while a new range goes through StoreRange, which adjusts the value and stores it directly.
 */
#include "framework/controls/XRangedControl.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"

#include <algorithm>

XRangedControl::XRangedControl(uint32_t id, XPane *parent, const XRect &bounds, int32_t minimum,
                               int32_t maximum)
    : XControl(id, parent, bounds), minimum_(minimum), maximum_(maximum) {}

XRangedControl::XRangedControl(XInStream *stream) : XControl(stream) {
    if (stream != nullptr) {
        ReadRangeFields(*stream);
    }
}

void XRangedControl::ReadRangeFields(XInStream &stream) {
    minimum_ = stream.ReadLong();
    maximum_ = stream.ReadLong();
}

void XRangedControl::ReadFrom(XInStream &stream) {
    XControl::ReadFrom(stream);
    ReadRangeFields(stream);
}

void XRangedControl::WriteTo(XOutStream &stream) const {
    XControl::WriteTo(stream);
    stream.WriteLong(minimum_);
    stream.WriteLong(maximum_);
}

// With a range of 0 to 100, 150 becomes 100; with 10 to 5, 7 is raised to 10 and then cut to 5.
int32_t XRangedControl::Clamp(int32_t value) const {
    return std::min(std::max(value, minimum_), maximum_);
}

void XRangedControl::SetValue(int32_t value, bool redraw) {
    const int32_t clamped = Clamp(value);
    // Compared after clamping: at 100 in a range of 0 to 100, a request for 150 does nothing.
    if (clamped != GetValue()) {
        XControl::SetValue(clamped, redraw);
    }
}

void XRangedControl::SetRange(int32_t minimum, int32_t maximum, bool redraw) {
    if (minimum == minimum_ && maximum == maximum_) {
        return;
    }
    StoreRange(minimum, maximum, redraw);
    if (redraw) {
        Invalidate(1);
    }
}

void XRangedControl::StoreRange(int32_t minimum, int32_t maximum, bool redraw) {
    // A local copy lets a move of both limits store the value at most once: 50 becomes 60 when 0
    // to 100 changes to 60 to 80.
    int32_t value = GetValue();
    if (minimum != minimum_) {
        minimum_ = minimum;
        value = std::max(value, minimum_);
    }
    if (maximum != maximum_) {
        maximum_ = maximum;
        value = std::min(value, maximum_);
    }
    if (value != GetValue()) {
        StoreValue(value, redraw);
    }
}
