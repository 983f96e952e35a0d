#include "platform/qt/QtInput.h"

#include <algorithm>

namespace platform::qt {

namespace {

// Rounds towards minus infinity, unlike `/`.
int FloorDiv(int value, int by) {
    return value >= 0 ? value / by : (value - by + 1) / by;
}

struct KeyRow {
    int qtKey;
    uint32_t virtualKey;
};

// Keys off the keypad that are not a letter or a digit; shifted symbols name the key that types
// them on a US keyboard.
constexpr KeyRow kKeys[] = {
    {Qt::Key_Space, 32},       {Qt::Key_Return, 13},       {Qt::Key_Enter, 13},
    {Qt::Key_Escape, 27},      {Qt::Key_Tab, 9},           {Qt::Key_Backtab, 9},
    {Qt::Key_Backspace, 8},    {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},
    {Qt::Key_Home, 36},        {Qt::Key_End, 35},          {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},    {Qt::Key_Left, 37},         {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},       {Qt::Key_Down, 40},         {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},          {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},    {Qt::Key_NumLock, 144},     {Qt::Key_ScrollLock, 145},
    {Qt::Key_Print, 44},       {Qt::Key_ParenRight, '0'},  {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},         {Qt::Key_NumberSign, '3'},  {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},    {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},   {Qt::Key_ParenLeft, '9'},   {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},       {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},        {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},      {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},      {Qt::Key_Question, 191},    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},         {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},  {Qt::Key_QuoteDbl, 222},
};

// The keypad's own codes.
constexpr KeyRow kKeypad[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},
    {Qt::Key_Comma, 110},    {Qt::Key_Slash, 111}, {Qt::Key_Enter, 13},  {Qt::Key_Return, 13},
};

} // namespace

uint32_t VirtualKeyFor(int qtKey, bool keypad) {
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
            return static_cast<uint32_t>(96 + (qtKey - Qt::Key_0));
        }
        for (const KeyRow &row : kKeypad) {
            if (row.qtKey == qtKey) {
                return row.virtualKey;
            }
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return static_cast<uint32_t>('A' + (qtKey - Qt::Key_A));
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return static_cast<uint32_t>('0' + (qtKey - Qt::Key_0));
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return static_cast<uint32_t>(112 + (qtKey - Qt::Key_F1));
    }
    for (const KeyRow &row : kKeys) {
        if (row.qtKey == qtKey) {
            return row.virtualKey;
        }
    }
    return 0;
}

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
    factor = std::max(1, factor);
    const int x = std::clamp(FloorDiv(viewPoint.x(), factor), -32768, 32767);
    const int y = std::clamp(FloorDiv(viewPoint.y(), factor), -32768, 32767);
    return MakePointParam(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

} // namespace platform::qt
