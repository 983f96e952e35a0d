#pragma once
// The framework's event record: the fields of the window message it came from (the window
// system's message numbers and packed parameters, see platform/Messages.h), the modifier keys, the
// time, the click count, the mouse point and whether a button was pressed.
//
// Command targets pass events by pointer along their chains and never change them; the pane
// code fills them from the host's messages.

#include "framework/core/XPoint.h"

#include <cstdint>

struct XEvent {
    uint32_t message = 0;
    uint32_t wParam = 0; // the virtual-key code of a key event
    int32_t lParam = 0;
    bool shiftDown = false;
    bool controlDown = false;
    bool altDown = false;
    uint32_t time = 0; // clock reading in milliseconds
    int32_t clickCount = 0;
    XPoint where; // mouse point in the receiver's coordinates
    bool buttonDown = false;
};
