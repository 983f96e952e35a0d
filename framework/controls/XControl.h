#pragma once
// XControl: the base of the pane controls (buttons, check boxes, radio buttons, ranged
// controls, editable text). It carries a value and an enabled flag, repaints when either
// changes and streams both after the pane's fields. Only subclasses are made.
//
// SetValue and SetEnabled do nothing for an unchanged word; otherwise they store it through
// StoreValue / StoreEnabled (where subclasses add side effects) and, with redraw, damage the
// pane.

#include "framework/display/XPane.h"

#include <cstdint>

class XControl : public XPane {
public:
    XControl(uint32_t id, XPane *parent, const XRect &bounds);
    // The pane, then the value and the enabled flag; a null stream gives the defaults.
    explicit XControl(XInStream *stream);
    ~XControl() override = 0;

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;

    virtual int32_t IsEnabled() const { return enabled_; }
    virtual void SetEnabled(int32_t enabled, bool redraw);
    virtual int32_t GetValue() const { return value_; }
    virtual void SetValue(int32_t value, bool redraw);
    virtual void StoreEnabled(int32_t enabled, bool redraw);
    virtual void StoreValue(int32_t value, bool redraw);

private:
    void ReadControlFields(XInStream &stream);

    int32_t value_ = 0;
    int32_t enabled_ = 1;
};
