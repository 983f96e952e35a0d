/*
 * Swaps the cursor for the life of an object and, when it ends, restores the saved id and clears
 * the clicks and keys queued meanwhile.
 */
#include "framework/display/XBusyCursor.h"

#include "framework/display/XCursorSaver.h"
#include "platform/Host.h"

XBusyCursor::XBusyCursor(uint32_t cursorId) : savedCursor_(GetCurrentCursor()) {
    SetCursorById(XCursorID(cursorId));
}

XBusyCursor::~XBusyCursor() {
    // The flag is read only here, so SetKeepInput works at any time before the scope ends.
    if (keepInput_ != 0) {
        if (GetCurrentCursor() != savedCursor_) {
            SetCursorById(XCursorID(savedCursor_));
        }
        return;
    }
    SetCursorById(XCursorID(savedCursor_));
    if (platform::Host *host = platform::GetHost()) {
        host->IgnoreEarlyClicks();
        host->RemoveMessages(platform::WM_LBUTTONDOWN, platform::WM_LBUTTONDOWN);
        host->RemoveMessages(platform::WM_KEYDOWN, platform::WM_KEYLAST);
    }
}
