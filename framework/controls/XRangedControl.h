#pragma once
// XRangedControl: a control whose value stays inside a minimum and a maximum. SetValue clamps
// (the minimum first, then the maximum, so an inverted range yields the maximum); changing the
// range pulls the value inside it through StoreValue.
//
// Stream form, after the control's: the minimum and the maximum (signed 32-bit).

#include "framework/controls/XControl.h"

#include <cstdint>

class XRangedControl : public XControl {
public:
    XRangedControl(uint32_t id, XPane *parent, const XRect &bounds, int32_t minimum,
                   int32_t maximum);
    explicit XRangedControl(XInStream *stream);

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;

    void SetValue(int32_t value, bool redraw) override;
    virtual void SetRange(int32_t minimum, int32_t maximum, bool redraw);
    virtual void StoreRange(int32_t minimum, int32_t maximum, bool redraw);

    int32_t GetMinimum() const { return minimum_; }
    int32_t GetMaximum() const { return maximum_; }

protected:
    int32_t Clamp(int32_t value) const;

    int32_t minimum_ = 0;
    int32_t maximum_ = 0;

private:
    void ReadRangeFields(XInStream &stream);
};
