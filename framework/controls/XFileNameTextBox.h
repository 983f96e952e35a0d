#pragma once
// XFileNameTextBox: a text box for a file name. Whatever is typed or pasted into it has each
// character a file name cannot hold, and every full stop, turned into "-" on the way in (the
// program adds the extension itself); SetText takes its text as it is. MakeLegalFileName
// (framework/core/FileNames.h) still makes the final name.

#include "framework/controls/XTextBox.h"

class XFileNameTextBox : public XTextBox {
public:
    XFileNameTextBox(uint32_t id, XPane *parent, const XRect &bounds, int32_t maxLength,
                     const XFontSpec &font, const XRGBColor &textColor, const XRGBColor &backColor);
    ~XFileNameTextBox() override;

    void InsertText(const XString &text) override;
};
