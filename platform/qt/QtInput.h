#pragma once
// Qt's input in the window-message vocabulary (platform/Messages.h): the messages the headless
// host is scripted with.
//
// - Keys keep the virtual-key codes: letters 65-90, digits 48-57, the keypad 96-111, the
//   punctuation keys 186-192 and 219-222, Enter 13, Escape 27, Tab 9, the arrows 37-40 ...
//   A shifted symbol comes back to the key that types it on a US keyboard (the at sign is the
//   2 key); a key Qt gives no code for is 0.
// - The character is Qt's text when that is one printable ASCII character, so a child types
//   what the key shows on any layout; a character beyond ASCII (e-acute) types 0; with no text
//   (or a control character) it is left to the framework's key table.
// - A mouse point goes back through the view's scale: floor(point / factor), so points left of
//   or above the view stay outside it.

#include "platform/Messages.h"

#include <QPoint>
#include <QString>
#include <Qt>

#include <cstdint>

namespace platform::qt {

// The virtual-key code of a Qt key; `keypad` when Qt marks the key as the keypad's.
uint32_t VirtualKeyFor(int qtKey, bool keypad);
// The character of a key press's text; -1 when the key table should decide.
int32_t CharacterFor(const QString &text);
// kKeyState* bits of Qt's modifiers.
int32_t KeyStateFor(Qt::KeyboardModifiers modifiers);
// A point in the scaled view, in the game's screen pixels, packed as an lParam.
int32_t ScreenPointParam(const QPoint &viewPoint, int factor);

} // namespace platform::qt
