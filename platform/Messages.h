#pragma once
// The window-message vocabulary the framework speaks. The numbers are the Windows message
// numbers, so that events, posted messages and the idle rules keep one fixed vocabulary; the Qt
// host translates its own events into them.

#include <cstdint>

namespace platform {

// Message numbers.
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_NCMOUSEMOVE = 0x00A0;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
// The last of the keyboard messages, which run from WM_KEYDOWN.
constexpr uint32_t WM_KEYLAST = 0x0108;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
// The framework's own message: switch to the module whose id is the message's lParam.
constexpr uint32_t WM_SWITCHMODULE = 0x0AFD;

// Standard command ids carried by WM_COMMAND in its wParam.
constexpr int32_t ID_EDIT_SELECT_ALL = 0xE12A;
constexpr int32_t ID_EDIT_UNDO = 0xE12B;
constexpr int32_t ID_EDIT_REDO = 0xE12C;
constexpr int32_t ID_APP_EXIT = 0xE141;

// Virtual-key codes: the key numbers that key messages carry in their wParam. Letters and
// digits are their own capitals and digits ('A'..'Z', '0'..'9').
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_CLEAR = 0x0C;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12; // Alt
constexpr uint32_t VK_PAUSE = 0x13;
constexpr uint32_t VK_CAPITAL = 0x14;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_PRIOR = 0x21; // Page Up
constexpr uint32_t VK_NEXT = 0x22;  // Page Down
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_SNAPSHOT = 0x2C; // Print Screen
constexpr uint32_t VK_INSERT = 0x2D;
constexpr uint32_t VK_DELETE = 0x2E;
constexpr uint32_t VK_NUMPAD0 = 0x60; // to VK_NUMPAD9 = 0x69
constexpr uint32_t VK_MULTIPLY = 0x6A;
constexpr uint32_t VK_ADD = 0x6B;
constexpr uint32_t VK_SUBTRACT = 0x6D;
constexpr uint32_t VK_DECIMAL = 0x6E;
constexpr uint32_t VK_DIVIDE = 0x6F;
constexpr uint32_t VK_F1 = 0x70; // to VK_F24 = 0x87
constexpr uint32_t VK_NUMLOCK = 0x90;
constexpr uint32_t VK_SCROLL = 0x91;
// The punctuation keys of a US keyboard.
constexpr uint32_t VK_OEM_1 = 0xBA; // ; :
constexpr uint32_t VK_OEM_PLUS = 0xBB;
constexpr uint32_t VK_OEM_COMMA = 0xBC;
constexpr uint32_t VK_OEM_MINUS = 0xBD;
constexpr uint32_t VK_OEM_PERIOD = 0xBE;
constexpr uint32_t VK_OEM_2 = 0xBF; // / ?
constexpr uint32_t VK_OEM_3 = 0xC0; // ` ~
constexpr uint32_t VK_OEM_4 = 0xDB; // [ {
constexpr uint32_t VK_OEM_5 = 0xDC; // \ |
constexpr uint32_t VK_OEM_6 = 0xDD; // ] }
constexpr uint32_t VK_OEM_7 = 0xDE; // ' "

// The modifier keys of an input message, as a host that knows them at input time records them.
constexpr int32_t kKeyStateShift = 1;
constexpr int32_t kKeyStateControl = 2;
constexpr int32_t kKeyStateAlt = 4;

// One message as the host queues it: two 32-bit parameters, and the
// clock reading at the moment it was posted.
struct HostMessage {
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
    uint32_t time = 0;
    // Input taken from a window system that tells them with the event: the character a key-down
    // types (0 for none) and the modifier keys (kKeyState* bits). -1 leaves them to the
    // conversion, which asks the host for the keys and the key table for the character.
    int32_t character = -1;
    int32_t keyState = -1;
};

// A mouse position packed into an lParam: x in the low word, y in the high word, both signed.
constexpr int32_t MakePointParam(int16_t x, int16_t y) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                                (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

} // namespace platform
