#pragma once
// XADButton: a push button of an animation dialog. A click sends its command to the dialog (see
// ZADControl.h).

#include "framework/controls/XAnimButton.h"
#include "framework/controls/ZADControl.h"

class XADButton : public ZADControl<XAnimButton> {
public:
    using ZADControl::ZADControl;
};
