/*
 * Sets the host's cursor by id and remembers the id in one variable shared by the whole program.
 * XCursorSaver reads that variable when made and sets the id again when destroyed, so savers must
 * end in the reverse order of their making.
 */
#include "framework/display/XCursorSaver.h"

#include "platform/Host.h"

namespace {

uint32_t gCurrentCursor = 0;
constexpr uint32_t kDefaultCursor = kArrowCursor;

} // namespace

void XCursorID::Apply() const {
    SetCursorById(*this);
}

uint32_t SetCursorById(XCursorID cursor) {
    const uint32_t id = cursor.id == kArrowCursor ? kDefaultCursor : cursor.id;
    if (platform::Host *host = platform::GetHost()) {
        if (!host->SetCursor(id)) {
            host->SetCursor(kArrowCursor);
        }
    }
    // Remembered even when there is no host.
    gCurrentCursor = id;
    return id;
}

uint32_t GetCurrentCursor() {
    return gCurrentCursor;
}

uint32_t GetDefaultCursor() {
    return kDefaultCursor;
}

int XShowCursor() {
    platform::Host *host = platform::GetHost();
    if (host == nullptr) {
        return 0;
    }
    // At least one call is made, as the count is known only from its answer: from -3 the answers
    // are -2, -1 and 0.
    int count = host->ShowCursor(true);
    while (count < 0) {
        count = host->ShowCursor(true);
    }
    return count;
}

int XHideCursor() {
    platform::Host *host = platform::GetHost();
    if (host == nullptr) {
        return -1;
    }
    // Counts down until the answer is negative: from 1 the answers are 0 and -1.
    int count = host->ShowCursor(false);
    while (count >= 0) {
        count = host->ShowCursor(false);
    }
    return count;
}

XCursorSaver::XCursorSaver(XCursorID cursor) : saved_(gCurrentCursor) {
    SetCursorById(cursor);
}

XCursorSaver::~XCursorSaver() {
    SetCursorById(XCursorID(saved_));
}
