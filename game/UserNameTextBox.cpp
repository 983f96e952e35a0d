/*
 * Adds a focus command, a cursor change and a stricter character filter to the framework's text
 * box, whose own handling still runs except for a refused character.
 */
#include "game/UserNameTextBox.h"

#include "framework/display/XCursorSaver.h"
#include "framework/media/XFontSpec.h"
#include "game/ChooseUserDialog.h"
#include "game/FChooseUserListBox.h"

UserNameTextBox::UserNameTextBox(ChooseUserDialog *owner, const XRect &bounds,
                                 const XRGBColor &backColor, int32_t maxLength)
    : XTextBox(kUserNameBoxId, owner, bounds, maxLength, XFontSpec(), XRGBColor(0, 0, 0),
               backColor) {}

UserNameTextBox::~UserNameTextBox() = default;

void UserNameTextBox::BecomeTarget(XCmdTarget *previous) {
    XTextBox::BecomeTarget(previous);
    SendCommand(kFocusChangedCommand);
}

int UserNameTextBox::MouseLeave() {
    SetCursorById(XCursorID(ChooseUserDialog::kLeaveCursor));
    return XTextBox::MouseLeave();
}

bool UserNameTextBox::IsAcceptedChar(char c) {
    // Where char is signed, a byte such as 0xE9 is -23 and would slip past the test for 128
    // without this cast.
    const auto code = static_cast<unsigned char>(c);
    if (c == ':' || code == 0 || code >= 128) {
        XBeep();
        return false;
    }
    return XTextBox::IsAcceptedChar(c);
}
