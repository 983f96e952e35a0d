#pragma once
// CCursorRegionSet: a cursor per rectangle of one pane. While the mouse moves over the pane, the
// first registered rectangle (in priority order, index 0 first) that holds the mouse decides
// which of thirteen cursors shows; outside every rectangle, or where the first rectangle that
// holds the mouse is disabled, the arrow shows. The set leaves the cursor alone while the wait
// cursor is up, and while a mouse tracker runs unless forced.
//
// One set at a time: the pane that uses it makes it on opening and deletes it on closing, and
// the pane's parts reach it through GetCursorRegionSet to add, move, enable and remove their
// rectangles. A rectangle is its region's key: two regions never share one.
//
// Cursor indexes run 0-12 (the table in the source); any other index is refused with
// XRangeException.

#include "framework/core/XRect.h"
#include "framework/display/XCursorSaver.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class XBasicPane;
struct XEvent;

struct SCursorRegion {
    XRect fRect;
    int32_t fCursorIndex = -1;
    int32_t fEnabled = 1;
};

class CCursorRegionSet {
public:
    static constexpr int32_t kCursorCount = 13;

    // Becomes the current set.
    explicit CCursorRegionSet(XBasicPane *pane);
    // Clears the current set and puts up the arrow.
    ~CCursorRegionSet();
    CCursorRegionSet(const CCursorRegionSet &) = delete;
    CCursorRegionSet &operator=(const CCursorRegionSet &) = delete;

    // Registers the rectangle, or finds it registered, and gives it the cursor; with atFront it
    // moves to index 0.
    void AddRegion(int16_t cursorIndex, const XRect &rect, int32_t update, int32_t atFront);
    void RemoveRegion(const XRect &rect, int32_t update);
    void EnableRegion(const XRect &rect, int32_t enabled, int32_t update);
    // Off shows the arrow; on shows the cursor of the region under the mouse at once.
    void SetActive(int32_t active);
    // Shows the cursor of the index now, whatever the regions say.
    void ShowCursorIndex(int16_t cursorIndex);
    void SetCursorTo(const XCursorID *cursor);
    // The event's point is in the pane's coordinates. Force updates even while a tracker runs.
    void UpdateCursorAt(const XEvent &event, int32_t force);
    // At the mouse's position now.
    void UpdateCursor(int32_t force);

    int32_t GetRegionCount() const { return static_cast<int32_t>(fRegions.size()); }
    const SCursorRegion &GetRegion(int32_t index) const {
        return fRegions.at(static_cast<size_t>(index));
    }
    bool IsActive() const { return fActive != 0; }
    XBasicPane *GetPane() const { return fPane; }

    // The cursor id of each index.
    static uint32_t CursorIdAt(int32_t cursorIndex);

private:
    // The index of the region with the rectangle: found (moved to 0 with atFront) or, with add,
    // made; -1 when not found and not made.
    int32_t FindRegion(const XRect &rect, bool add, bool atFront);
    XCursorID *CursorAt(int32_t cursorIndex);

    std::array<std::unique_ptr<XCursorID>, kCursorCount> fCursors;
    std::vector<SCursorRegion> fRegions;
    XBasicPane *fPane;
    int32_t fActive = 1;
};

// The current set; none when no pane uses one.
CCursorRegionSet *GetCursorRegionSet();
