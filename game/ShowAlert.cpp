/*
 * Turns a kind and flags into a host message box style and reduces the answer to a bool; the text
 * variant loads its string and goes through the same path.
 */
#include "game/ShowAlert.h"

#include "platform/Host.h"
#include "text/CTextBuffer.h"

#include <string>

bool ShowAlert(int32_t kind, int32_t flags, const XString &text) {
    platform::Host *host = platform::GetHost();
    if (host == nullptr) {
        return false;
    }
    uint32_t style = flags == 2 ? platform::MB_OKCANCEL : platform::MB_OK;
    switch (kind) {
    case 0:
        style |= platform::MB_ICONSTOP;
        break;
    case 1:
        style |= platform::MB_ICONINFORMATION;
        break;
    case 2:
        style |= platform::MB_ICONEXCLAMATION;
        break;
    case 3:
        style |= platform::MB_ICONQUESTION;
        break;
    default:
        // An unknown kind still shows the box, just without an icon.
        break;
    }
    // Passing the length keeps the whole text even if it holds a null character. Cancel gives
    // false, the same as having no host.
    return host->MessageBox(std::string(text.CStr(), text.GetLength()), style) == platform::IDOK;
}

bool ShowTextAlert(int32_t kind, int32_t flags, int32_t textId) {
    const CTextBuffer text(textId);
    return ShowAlert(kind, flags, text.ToXString());
}
