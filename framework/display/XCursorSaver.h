#pragma once
// The framework's cursor service: the cursor is set by numeric id and the id set last is
// remembered, so a scope can swap it for a while (XCursorSaver) and put it back, also when an
// exception leaves the scope.
//
// Ids above 32000 are the system's cursors (0x7F00 the arrow, 0x7F01 the I-beam, 0x7F02 wait,
// 0x7F03 the cross); 32000 and below are the program's own. An id the host cannot show puts
// up the arrow rather than leaving the mouse without a pointer, and the current id still
// becomes the id asked for, so whoever restores it later restores what was asked.
//
// XShowCursor and XHideCursor force the host's cursor display count to shown or hidden however
// many calls came before. All of this is for the user-interface thread.

#include <cstdint>

// One cursor id as a value.
struct XCursorID {
    uint32_t id = 0;

    constexpr XCursorID() = default;
    constexpr explicit XCursorID(uint32_t cursorId) : id(cursorId) {}
    // Sets this cursor through SetCursorById.
    void Apply() const;
};

inline constexpr uint32_t kArrowCursor = 0x7F00;
inline constexpr uint32_t kIBeamCursor = 0x7F01;
inline constexpr uint32_t kWaitCursor = 0x7F02;
inline constexpr uint32_t kCrossCursor = 0x7F03;

// Shows the cursor and makes its id the current id (the arrow's id stands for the default
// cursor); answers the id set.
uint32_t SetCursorById(XCursorID cursor);
// The id set last; 0 before the first.
uint32_t GetCurrentCursor();
// The default cursor's id: the system arrow.
uint32_t GetDefaultCursor();

// Show or hide until the display count says so; each answers the final count.
int XShowCursor();
int XHideCursor();

class XCursorSaver {
public:
    // Remembers the current id, then sets the given one.
    explicit XCursorSaver(XCursorID cursor);
    // Sets the remembered id again.
    ~XCursorSaver();
    XCursorSaver(const XCursorSaver &) = delete;
    XCursorSaver &operator=(const XCursorSaver &) = delete;

    uint32_t GetSavedCursor() const { return saved_; }

private:
    uint32_t saved_;
};
