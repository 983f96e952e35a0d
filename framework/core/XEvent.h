#pragma once
// XEvent: the one record in which every mouse and key event travels from the window to the
// panes, layers, animations, trackers, controls and the scanning manager.
//
// It keeps the window system's vocabulary (platform/Messages.h): the message number (513 for a
// left press), the packed parameters and the virtual-key code. The record is built in two
// steps. The host's view makes the raw record from the message it handles (FromHostMessage:
// the message fields, the modifier keys, the time and the click count, and for a key-down the
// character the key types); the window then completes it in its mouse form (MouseForm: the
// point, sign-extended from lParam, and whether the button went down) or its key form
// (KeyForm: the character, the key code and the repeat flag).
//
// Events are copied by value wherever they go; a pane that passes one on to its parent makes a
// copy and changes only the point. Command targets take key events by pointer along their
// chains and never change them.

#include "framework/core/XPoint.h"

#include <cstdint>

namespace platform {
struct HostMessage;
}

// The pause after which a new keystroke starts a new type-ahead prefix, in milliseconds.
constexpr uint32_t XGetDoubleClickTime() {
    return 333;
}

struct XEvent {
    // The raw record the view fills.
    uint32_t window = 0;
    uint32_t message = 0;
    uint32_t wParam = 0; // the virtual-key code of a key event
    int32_t lParam = 0;  // mouse: the client point, x low and y high; keys: the repeat count low
    uint32_t msgTime = 0;
    XPoint msgPoint;      // the cursor on the screen when the message was made
    int32_t charCode = 0; // the character a key-down types (TranslateKey); else 0
    int32_t shiftState = 0;
    int32_t controlState = 0;
    int32_t altState = 0;
    uint32_t when = 0;      // milliseconds
    int32_t clickCount = 1; // 2 for the second press of a double click
    // Completed by MouseForm or KeyForm.
    bool shiftDown = false;
    bool controlDown = false;
    bool altDown = false;

    // Zero fields, one click, the time now.
    XEvent();

    // The raw record of a message as the view makes it: the modifier keys as they are now, the
    // message time, the click count, and for WM_KEYDOWN the character of the key under the
    // Shift and Caps Lock states of the host.
    static XEvent FromHostMessage(const platform::HostMessage &message, int32_t clickCount);

    // The completed copies.
    XEvent MouseForm() const;
    XEvent KeyForm() const;

    // The character a key-down of the virtual key types, or 0 for a key that types none.
    static int32_t TranslateKey(uint32_t virtualKey, bool shift, bool capsLock);

    // Mouse form.
    XPoint GetWhere() const { return {form_[0], form_[1]}; }
    void SetWhere(const XPoint &where) {
        form_[0] = where.x;
        form_[1] = where.y;
    }
    bool IsButtonDown() const { return form_[2] != 0; }
    // Key form.
    int32_t GetChar() const { return form_[0]; }
    uint32_t GetKeyCode() const { return static_cast<uint32_t>(form_[1]); }
    bool IsRepeat() const { return form_[2] != 0; }

    int32_t GetClickCount() const { return clickCount; }
    bool IsShiftDown() const { return shiftDown; }
    bool IsControlDown() const { return controlDown; }
    bool IsAltDown() const { return altDown; }

private:
    // The point (mouse) or the character and key code (keys), then the press or repeat flag.
    int32_t form_[3] = {0, 0, 0};
};
