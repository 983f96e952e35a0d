#pragma once
// XADCheckbox: a check box of an animation dialog. A click sends its command to the dialog (see
// ZADControl.h).

#include "framework/controls/XAnimCheckbox.h"
#include "framework/controls/ZADControl.h"

class XADCheckbox : public ZADControl<XAnimCheckbox> {
public:
    using ZADControl::ZADControl;
};
