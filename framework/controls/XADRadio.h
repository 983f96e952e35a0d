#pragma once
// XADRadio: a radio button of an animation dialog; it excludes the other radio buttons of its
// group number, given after the command. A click sends its command to the dialog (see
// ZADControl.h).

#include "framework/controls/XAnimRadioButton.h"
#include "framework/controls/ZADControl.h"

class XADRadio : public ZADControl<XAnimRadioButton> {
public:
    using ZADControl::ZADControl;
};
