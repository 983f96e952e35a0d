#pragma once
// UserNameTextBox: the sign-in dialog's name field ('Name'), where a child types a new name or
// an existing child's. It refuses the colon (names become file names) and every character code
// of 128 or above with the system beep; becoming the current target it tells the dialog
// ('FChg'); the mouse leaving it gets the standard arrow back.

#include "framework/controls/XTextBox.h"
#include "framework/core/FourCharCode.h"

#include <cstdint>

class ChooseUserDialog;

inline constexpr uint32_t kUserNameBoxId = MakeFourCharCode("Name");

class UserNameTextBox : public XTextBox {
public:
    UserNameTextBox(ChooseUserDialog *owner, const XRect &bounds, const XRGBColor &backColor,
                    int32_t maxLength);
    ~UserNameTextBox() override;

    void BecomeTarget(XCmdTarget *previous) override;
    int MouseLeave() override;
    bool IsAcceptedChar(char c) override;
};
