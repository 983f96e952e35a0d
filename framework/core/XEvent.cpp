/*
 * Turns a host message into an event with position, modifier keys and character, and repacks that
 * event for mouse or key handlers. FromHostMessage fills the general fields first; MouseForm and
 * KeyForm then return changed copies and leave the original alone. Both forms write the same three
 * form_ slots with different meanings, so a reader must know which form it was given. TranslateKey
 * is the fallback for key presses that arrive without a character.
 */
#include "framework/core/XEvent.h"

#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/Messages.h"

XEvent::XEvent() : when(platform::TickCount()) {}

XEvent XEvent::FromHostMessage(const platform::HostMessage &message, int32_t clickCount) {
    XEvent event;
    event.message = message.message;
    event.wParam = message.wParam;
    event.lParam = message.lParam;
    event.msgTime = message.time;
    // Replaces the tick count the constructor took, so the event carries the time of the message
    // and not of this conversion.
    event.when = message.time;
    event.clickCount = clickCount;
    platform::Host *host = platform::GetHost();
    bool capsLock = false;
    if (host != nullptr) {
        int32_t x = 0;
        int32_t y = 0;
        host->GetWindowOrigin(&x, &y);
        int32_t mouseX = 0;
        int32_t mouseY = 0;
        host->GetMousePosition(&mouseX, &mouseY);
        // The mouse position is relative to the window, so the origin is added: a window at (100,
        // 50) with the mouse at (10, 20) gives (110, 70).
        event.msgPoint = XPoint(x + mouseX, y + mouseY);
        event.shiftState = host->IsKeyDown(platform::VK_SHIFT) ? 1 : 0;
        event.controlState = host->IsKeyDown(platform::VK_CONTROL) ? 1 : 0;
        event.altState = host->IsKeyDown(platform::VK_MENU) ? 1 : 0;
        capsLock = host->IsKeyToggled(platform::VK_CAPITAL);
    }
    // The keys the host took with the input win over what it can tell now.
    if (message.keyState >= 0) {
        // A negative keyState means that none was recorded, and the host's answers above stand.
        // Caps Lock is not taken from these bits; it still comes from the host, or counts as off
        // without one.
        event.shiftState = (message.keyState & platform::kKeyStateShift) != 0 ? 1 : 0;
        event.controlState = (message.keyState & platform::kKeyStateControl) != 0 ? 1 : 0;
        event.altState = (message.keyState & platform::kKeyStateAlt) != 0 ? 1 : 0;
    }
    if (message.message == platform::WM_KEYDOWN) {
        // A character of 0 counts as supplied and is kept; only a negative one leads to
        // translation. Other messages, key releases included, leave charCode as it was.
        event.charCode = message.character >= 0
                             ? message.character
                             : TranslateKey(message.wParam, event.shiftState != 0, capsLock);
    }
    return event;
}

XEvent XEvent::MouseForm() const {
    XEvent event = *this;
    event.shiftDown = shiftState != 0;
    event.controlDown = controlState != 0;
    event.altDown = altState != 0;
    // Both halves are signed: a captured mouse dragged left of or above the window gives
    // negative coordinates.
    const auto packed = static_cast<uint32_t>(lParam);
    // The cast to int16_t restores the sign: lParam 0x0032FFF6 gives x = -10 from 0xFFF6 and y =
    // 50 from 0x0032.
    event.form_[0] = static_cast<int16_t>(packed & 0xFFFF);
    event.form_[1] = static_cast<int16_t>(packed >> 16);
    event.form_[2] = message == platform::WM_LBUTTONDOWN ? 1 : 0;
    return event;
}

XEvent XEvent::KeyForm() const {
    XEvent event = *this;
    event.shiftDown = shiftState != 0;
    event.controlDown = controlState != 0;
    event.altDown = altState != 0;
    event.form_[0] = charCode;
    event.form_[1] = static_cast<int32_t>(wParam);
    // Reduces the low half of lParam to a flag, so a 3 there gives 1; the high half has no effect.
    event.form_[2] = (static_cast<uint32_t>(lParam) & 0xFFFF) != 0 ? 1 : 0;
    return event;
}

// Follows the US keyboard layout and returns 0 for a key that has no character there.
int32_t XEvent::TranslateKey(uint32_t virtualKey, bool shift, bool capsLock) {
    // The two characters of each punctuation key: unshifted, shifted.
    struct Pair {
        uint32_t key;
        char plain;
        char shifted;
    };
    static constexpr Pair kPunctuation[] = {{186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'},
                                            {189, '-', '_'}, {190, '.', '>'}, {191, '/', '?'},
                                            {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'},
                                            {221, ']', '}'}, {222, '\'', '"'}};
    static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
    // Key 108 has no character, so its place holds 0, the same answer as for an unknown key; it
    // keeps the later entries at their index, key 109 being 3.
    static constexpr char kKeypadOperators[] = {'*', '+', 0, '-', '.', '/'}; // 106..111

    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // Caps Lock inverts Shift for letters only.
        const bool lower = shift == capsLock;
        // Neither or both of Shift and Caps Lock gives lower case: 'A' is 65, and 65 + 32 is 'a'.
        // Just one of them leaves the capital.
        return static_cast<int32_t>(lower ? virtualKey + 32 : virtualKey);
    }
    if (virtualKey == ' ') {
        return ' ';
    }
    if (virtualKey >= '0' && virtualKey <= '9') {
        // The table is indexed by the digit, so Shift with '2' picks entry 2, '@'. Caps Lock plays
        // no part.
        return shift ? kShiftedDigits[virtualKey - '0'] : static_cast<int32_t>(virtualKey);
    }
    if (virtualKey >= 96 && virtualKey <= 105) {
        // Keypad digits ignore Shift: 96 gives '0' and 105 gives '9'.
        return static_cast<int32_t>('0' + (virtualKey - 96));
    }
    if (virtualKey >= 106 && virtualKey <= 111) {
        return kKeypadOperators[virtualKey - 106];
    }
    for (const Pair &pair : kPunctuation) {
        if (pair.key == virtualKey) {
            return shift ? pair.shifted : pair.plain;
        }
    }
    return 0;
}
