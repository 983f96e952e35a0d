#include "framework/core/XEvent.h"

#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    uint32_t key;
    bool shift;
    bool caps;
    int32_t expected;
};

TEST(XEventTest, KeyTranslationFollowsShiftAndCapsLock) {
    const KeyCase cases[] = {
        // Letters: Caps Lock inverts Shift.
        {'A', false, false, 'a'},
        {'A', true, false, 'A'},
        {'A', false, true, 'A'},
        {'A', true, true, 'a'},
        {'Z', false, false, 'z'},
        // Digits and their shifted signs; Caps Lock does nothing to them.
        {'0', false, false, '0'},
        {'0', true, false, ')'},
        {'1', true, false, '!'},
        {'2', true, true, '@'},
        {'9', true, false, '('},
        {'5', false, true, '5'},
        {' ', true, false, ' '},
        // Keypad.
        {96, false, false, '0'},
        {105, true, false, '9'},
        {106, false, false, '*'},
        {107, false, false, '+'},
        {108, false, false, 0},
        {109, false, false, '-'},
        {110, false, false, '.'},
        {111, false, false, '/'},
        // Punctuation, plain and shifted.
        {186, false, false, ';'},
        {186, true, false, ':'},
        {187, true, false, '+'},
        {188, true, false, '<'},
        {189, true, false, '_'},
        {190, true, false, '>'},
        {191, true, false, '?'},
        {219, true, false, '{'},
        {220, false, false, '\\'},
        {220, true, false, '|'},
        {221, true, false, '}'},
        {222, false, false, '\''},
        {222, true, false, '"'},
        // The grave-accent key follows Shift alone, whatever Caps Lock says.
        {192, false, false, '`'},
        {192, false, true, '`'},
        {192, true, false, '~'},
        {192, true, true, '~'},
        // Keys that type nothing.
        {13, false, false, 0},
        {27, true, false, 0},
        {8, false, false, 0},
        {9, false, false, 0},
        {37, false, false, 0},
        {40, true, true, 0},
    };
    for (const KeyCase &c : cases) {
        EXPECT_EQ(XEvent::TranslateKey(c.key, c.shift, c.caps), c.expected)
            << "key " << c.key << " shift " << c.shift << " caps " << c.caps;
    }
}

TEST(XEventTest, MouseFormSignExtendsBothHalvesOfThePoint) {
    XEvent raw;
    raw.message = platform::WM_LBUTTONDOWN;
    raw.lParam = platform::MakePointParam(-5, -300);
    raw.shiftState = 1;
    raw.altState = 7;
    const XEvent mouse = raw.MouseForm();
    EXPECT_EQ(mouse.GetWhere(), XPoint(-5, -300));
    EXPECT_TRUE(mouse.IsButtonDown());
    EXPECT_TRUE(mouse.IsShiftDown());
    EXPECT_FALSE(mouse.IsControlDown());
    EXPECT_TRUE(mouse.IsAltDown());

    raw.message = platform::WM_LBUTTONUP;
    raw.lParam = platform::MakePointParam(32767, 12);
    const XEvent up = raw.MouseForm();
    EXPECT_EQ(up.GetWhere(), XPoint(32767, 12));
    EXPECT_FALSE(up.IsButtonDown());
}

TEST(XEventTest, KeyFormCarriesCharacterCodeAndRepeat) {
    XEvent raw;
    raw.message = platform::WM_KEYDOWN;
    raw.wParam = 'Q';
    raw.charCode = 'q';
    raw.lParam = 1;
    XEvent key = raw.KeyForm();
    EXPECT_EQ(key.GetChar(), 'q');
    EXPECT_EQ(key.GetKeyCode(), uint32_t{'Q'});
    EXPECT_TRUE(key.IsRepeat());
    raw.lParam = 0x10000; // a repeat count of 0 in the low word
    EXPECT_FALSE(raw.KeyForm().IsRepeat());
}

TEST(XEventTest, RecordFromHostMessageReadsTheKeysOfTheHost) {
    platform::HeadlessHost host(5000);
    host.SetKeyDown(platform::VK_SHIFT, true);
    host.SetKeyToggled(platform::VK_CAPITAL, true);
    host.SetWindowOrigin(100, 50);
    host.SetMousePosition(3, 4);

    const XEvent key = XEvent::FromHostMessage({platform::WM_KEYDOWN, 'A', 1, 4321}, 1);
    EXPECT_EQ(key.charCode, 'a'); // Shift and Caps Lock cancel out
    EXPECT_EQ(key.shiftState, 1);
    EXPECT_EQ(key.controlState, 0);
    EXPECT_EQ(key.when, 4321u);
    EXPECT_EQ(key.msgPoint, XPoint(103, 54));

    const XEvent press = XEvent::FromHostMessage({platform::WM_LBUTTONDBLCLK, 0, 0, 10}, 2);
    EXPECT_EQ(press.charCode, 0);
    EXPECT_EQ(press.GetClickCount(), 2);

    // Keys and a character the host took with the input win over the host's keys now: the
    // character as typed (a non-US layout's, or 0 for one beyond ASCII), else the table under
    // the keys taken.
    platform::HostMessage typed{platform::WM_KEYDOWN, 55, 1, 20};
    typed.character = '&';
    typed.keyState = platform::kKeyStateControl;
    const XEvent amp = XEvent::FromHostMessage(typed, 1);
    EXPECT_EQ(amp.charCode, '&');
    EXPECT_EQ(amp.shiftState, 0);
    EXPECT_EQ(amp.controlState, 1);
    typed.character = -1;
    typed.wParam = 192;
    typed.keyState = platform::kKeyStateShift;
    EXPECT_EQ(XEvent::FromHostMessage(typed, 1).charCode, '~');
    typed.keyState = 0;
    EXPECT_EQ(XEvent::FromHostMessage(typed, 1).charCode, '`') << "Caps Lock leaves 192 alone";
    typed.message = platform::WM_KEYUP;
    typed.character = 'x';
    EXPECT_EQ(XEvent::FromHostMessage(typed, 1).charCode, 0) << "a release types nothing";

    // A record made from nothing takes the clock and one click.
    const XEvent blank;
    EXPECT_EQ(blank.when, 5000u);
    EXPECT_EQ(blank.clickCount, 1);
    EXPECT_EQ(blank.GetWhere(), XPoint(0, 0));
}

} // namespace
