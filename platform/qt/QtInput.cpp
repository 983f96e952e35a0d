/*
 * Turns what Qt reports about keys and the mouse into the Windows-style values that messages
 * carry: virtual keys, characters, modifier bits and packed points. The functions are independent
 * of each other and keep no state, so they can be called in any order. Key lookup handles runs of
 * consecutive codes by arithmetic and the rest by two constant tables, one of them for the keypad.
 * Input with no counterpart gets a plain value, 0 or -1, instead of an error.
 */
#include "platform/qt/QtInput.h"

#include <algorithm>

namespace platform::qt {

namespace {

// Rounds towards minus infinity, unlike `/`.
int FloorDiv(int value, int by) {
    // Needs a positive `by`. With -1 and 3 the sum is (-1 - 3 + 1) / 3 = -1, where plain division
    // would give 0.
    return value >= 0 ? value / by : (value - by + 1) / by;
}

struct KeyRow {
    int qtKey;
    uint32_t virtualKey;
};

// Keys off the keypad that are not a letter or a digit; shifted symbols name the key that types
// them on a US keyboard.
constexpr KeyRow kKeys[] = {
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

// The keypad's own codes.
constexpr KeyRow kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},      {Qt::Key_Return, VK_RETURN},
};

} // namespace

// The keypad flag matters because Qt uses one code for both places: an asterisk is VK_MULTIPLY on
// the keypad but '8' off it.
uint32_t VirtualKeyFor(int qtKey, bool keypad) {
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
            return VK_NUMPAD0 + static_cast<uint32_t>(qtKey - Qt::Key_0);
        }
        for (const KeyRow &row : kKeypad) {
            if (row.qtKey == qtKey) {
                return row.virtualKey;
            }
        }
    }
    // A keypad key without a row of its own falls through to here, so Key_Left gives VK_LEFT from
    // either place.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return static_cast<uint32_t>('A' + (qtKey - Qt::Key_A));
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return static_cast<uint32_t>('0' + (qtKey - Qt::Key_0));
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return VK_F1 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
    }
    for (const KeyRow &row : kKeys) {
        if (row.qtKey == qtKey) {
            return row.virtualKey;
        }
    }
    // 0 means the key has no virtual key here.
    return 0;
}

// Gives the code of one printable ASCII character, -1 for empty text or a control character, and 0
// for anything else, such as an accented letter or text of several UTF-16 units.
int32_t CharacterFor(const QString &text) {
    if (text.size() != 1) {
        return text.isEmpty() ? -1 : 0;
    }
    const char16_t c = text.at(0).unicode();
    if (c >= 0x20 && c < 0x7F) {
        return static_cast<int32_t>(c);
    }
    return c < 0x20 || c == 0x7F ? -1 : 0;
}

// Modifiers other than these three, such as Meta or the keypad flag, are dropped.
int32_t KeyStateFor(Qt::KeyboardModifiers modifiers) {
    int32_t state = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        state |= kKeyStateShift;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        state |= kKeyStateControl;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        state |= kKeyStateAlt;
    }
    return state;
}

int32_t ScreenPointParam(const QPoint &viewPoint, int factor) {
    // Keeps a zero factor from dividing by zero.
    factor = std::max(1, factor);
    // Rounding down keeps a point just left of the view outside it: -1 at factor 2 gives -1, not
    // pixel 0. Clamping comes before the 16-bit cast, which would otherwise wrap 40000 to -25536.
    const int x = std::clamp(FloorDiv(viewPoint.x(), factor), -32768, 32767);
    const int y = std::clamp(FloorDiv(viewPoint.y(), factor), -32768, 32767);
    return MakePointParam(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

} // namespace platform::qt
