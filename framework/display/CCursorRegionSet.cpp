/*
 * Keeps an ordered list of rectangles for one pane and puts up the cursor that belongs to the
 * place under the mouse. The editing calls find their rectangle through FindRegion, which keeps
 * rectangles unique, and refresh the display only when update is nonzero. A refresh runs from
 * UpdateCursor, which reads the mouse position, to UpdateCursorAt, which walks the list. Cursor
 * objects are made by CursorAt on first use.
 */
#include "framework/display/CCursorRegionSet.h"

#include "framework/core/XEvent.h"
#include "framework/core/XException.h"
#include "framework/display/XBasicPane.h"
#include "framework/display/XTracker.h"

namespace {

CCursorRegionSet *gCurrentSet = nullptr;

// The system cross and I-beam, and the program's cursor resources.
constexpr uint32_t kCursorIds[CCursorRegionSet::kCursorCount] = {
    kCrossCursor, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, kIBeamCursor, 1111, 1112, 1113,
};

void RequireIndex(int32_t cursorIndex) {
    if (cursorIndex < 0 || cursorIndex >= CCursorRegionSet::kCursorCount) {
        throw XRangeException("A cursor index must lie between 0 and 12.");
    }
}

void ShowArrowUnlessShown() {
    if (GetCurrentCursor() != kArrowCursor) {
        SetCursorById(XCursorID(kArrowCursor));
    }
}

} // namespace

CCursorRegionSet *GetCursorRegionSet() {
    return gCurrentSet;
}

uint32_t CCursorRegionSet::CursorIdAt(int32_t cursorIndex) {
    RequireIndex(cursorIndex);
    return kCursorIds[cursorIndex];
}

CCursorRegionSet::CCursorRegionSet(XBasicPane *pane) : fPane(pane) {
    gCurrentSet = this;
}

CCursorRegionSet::~CCursorRegionSet() {
    // A set made after this one has already replaced the pointer, and must stay current when this
    // one goes.
    if (gCurrentSet == this) {
        gCurrentSet = nullptr;
    }
    SetCursorById(XCursorID(kArrowCursor));
}

XCursorID *CCursorRegionSet::CursorAt(int32_t cursorIndex) {
    RequireIndex(cursorIndex);
    std::unique_ptr<XCursorID> &slot = fCursors[static_cast<size_t>(cursorIndex)];
    // Made at the first request and owned by the slot, so the returned pointer holds until the set
    // is destroyed.
    if (!slot) {
        slot = std::make_unique<XCursorID>(kCursorIds[cursorIndex]);
    }
    return slot.get();
}

int32_t CCursorRegionSet::FindRegion(const XRect &rect, bool add, bool atFront) {
    for (size_t i = 0; i < fRegions.size(); ++i) {
        if (fRegions[i].fRect == rect) {
            if (!atFront) {
                return static_cast<int32_t>(i);
            }
            // Copied out before the erase, which destroys the element. With rectangles A, B, C,
            // asking for C at the front leaves C, A, B, and C keeps its cursor and enabled state.
            const SCursorRegion region = fRegions[i];
            fRegions.erase(fRegions.begin() + static_cast<std::ptrdiff_t>(i));
            fRegions.insert(fRegions.begin(), region);
            return 0;
        }
    }
    if (!add) {
        return -1;
    }
    SCursorRegion region;
    region.fRect = rect;
    if (atFront) {
        fRegions.insert(fRegions.begin(), region);
        return 0;
    }
    fRegions.push_back(region);
    return static_cast<int32_t>(fRegions.size()) - 1;
}

void CCursorRegionSet::AddRegion(int16_t cursorIndex, const XRect &rect, int32_t update,
                                 int32_t atFront) {
    CursorAt(cursorIndex); // refuses a bad index before anything changes
    const int32_t index = FindRegion(rect, true, atFront != 0);
    // Only the cursor is replaced: a rectangle that was disabled stays disabled when it is added
    // again.
    fRegions[static_cast<size_t>(index)].fCursorIndex = cursorIndex;
    if (update != 0) {
        UpdateCursor(0);
    }
}

void CCursorRegionSet::RemoveRegion(const XRect &rect, int32_t update) {
    const int32_t index = FindRegion(rect, false, false);
    if (index >= 0) {
        fRegions.erase(fRegions.begin() + index);
    }
    if (update != 0) {
        UpdateCursor(0);
    }
}

void CCursorRegionSet::EnableRegion(const XRect &rect, int32_t enabled, int32_t update) {
    const int32_t index = FindRegion(rect, false, false);
    if (index >= 0) {
        fRegions[static_cast<size_t>(index)].fEnabled = enabled;
    }
    if (update != 0) {
        UpdateCursor(0);
    }
}

void CCursorRegionSet::SetActive(int32_t active) {
    // Stored first, because UpdateCursorAt returns at once while the set is inactive.
    fActive = active;
    if (active != 0) {
        UpdateCursor(0);
    } else {
        ShowArrowUnlessShown();
    }
}

void CCursorRegionSet::ShowCursorIndex(int16_t cursorIndex) {
    SetCursorTo(CursorAt(cursorIndex));
}

void CCursorRegionSet::SetCursorTo(const XCursorID *cursor) {
    if (cursor != nullptr) {
        SetCursorById(*cursor);
    }
}

void CCursorRegionSet::UpdateCursorAt(const XEvent &event, int32_t force) {
    if (fActive == 0) {
        return;
    }
    // Force overrides only this test; an inactive set and the wait cursor still stop the update.
    if (force == 0 && XTracker::GetCurrent() != nullptr) {
        return;
    }
    if (GetCurrentCursor() == kWaitCursor) {
        return;
    }
    const XPoint where = event.GetWhere();
    for (const SCursorRegion &region : fRegions) {
        if (!region.fRect.Contains(where)) {
            continue;
        }
        // A region whose index is still -1 is treated as disabled, so CursorAt is not asked for an
        // index it would refuse.
        if (region.fEnabled != 0 && region.fCursorIndex >= 0) {
            const XCursorID *cursor = CursorAt(region.fCursorIndex);
            // Comparing ids avoids setting the same cursor again on every mouse move inside one
            // region.
            if (GetCurrentCursor() != cursor->id) {
                SetCursorTo(cursor);
            }
            return;
        }
        break; // the first region under the mouse is disabled: the arrow shows
    }
    ShowArrowUnlessShown();
}

void CCursorRegionSet::UpdateCursor(int32_t force) {
    XEvent event;
    event.SetWhere(XGetMouseLocation(fPane));
    UpdateCursorAt(event, force);
}
