/*
 * Turns every full stop and forbidden character of incoming text into a hyphen on a copy, then
 * hands that copy to XTextBox, which does the actual insertion.
 */
#include "framework/controls/XFileNameTextBox.h"

#include "framework/core/FileNames.h"

#include <cstring>

XFileNameTextBox::XFileNameTextBox(uint32_t id, XPane *parent, const XRect &bounds,
                                   int32_t maxLength, const XFontSpec &font,
                                   const XRGBColor &textColor, const XRGBColor &backColor)
    : XTextBox(id, parent, bounds, maxLength, font, textColor, backColor) {
    SetOpaque(true);
}

XFileNameTextBox::~XFileNameTextBox() = default;

void XFileNameTextBox::InsertText(const XString &text) {
    // The full stop as well as the characters no file name holds (the backslash among them).
    XString legal(text);
    for (uint32_t i = 0; i < legal.GetLength(); ++i) {
        const char c = legal[i];
        // strchr also matches the terminating zero of its list, so without the '\0' test a zero
        // character would count as forbidden.
        if (c == '.' || (c != '\0' && std::strchr(kFileNameForbidden, c) != nullptr)) {
            legal[i] = '-';
        }
    }
    XTextBox::InsertText(legal);
}
