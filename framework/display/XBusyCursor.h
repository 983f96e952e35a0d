#pragma once
// XBusyCursor: a scope around long work. It shows the given cursor for the scope and puts the
// previous one back at the end; then, unless told to keep input, it drops the presses and keys
// that came in meanwhile (queued left presses and keyboard messages) and makes the host ignore
// the releases of presses made before that moment, so nothing typed or clicked while busy acts.

#include <cstdint>

class XBusyCursor {
public:
    explicit XBusyCursor(uint32_t cursorId);
    ~XBusyCursor();
    XBusyCursor(const XBusyCursor &) = delete;
    XBusyCursor &operator=(const XBusyCursor &) = delete;

    // Leave queued input alone at the end; only the cursor is put back (when it changed).
    void SetKeepInput(bool keep) { keepInput_ = keep ? 1 : 0; }

private:
    uint32_t savedCursor_;
    int keepInput_ = 0;
};
