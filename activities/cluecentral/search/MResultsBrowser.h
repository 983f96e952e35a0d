#pragma once
// MResultsBrowser: what the pieces of the search-results display (its scroll buttons and their
// timer and callbacks, the distribution map, the best-friend row) ask of the display. They
// reach it through here, so they stand below it. Posted callbacks aim safe pointers at it.

#include "framework/core/MSafePtrTarget.h"
#include "framework/core/XPoint.h"
#include "framework/core/XString.h"

#include <cstdint>

class MCluePane;
class XCmdTarget;

class MResultsBrowser : public MSafePtrTarget {
public:
    // One scroll step: to the next match for the next button's command, else to the previous.
    virtual void StepMatch(int32_t command) = 0;
    // The lock a scroll press holds from the press to its completion.
    virtual void LockForScroll() = 0;
    virtual void UnlockForScroll() = 0;
    virtual void PrefetchNext() = 0;
    virtual void PrefetchPrevious() = 0;
    // Walks to the match nearest the point of the map.
    virtual void SelectAtMapPoint(const XPoint &point) = 0;
    // The name of the record starting at the offset; empty when none starts there.
    virtual XString GetSuspectNameAt(int32_t offset) = 0;
    // Where the display's buttons send their commands.
    virtual XCmdTarget *GetCommandTarget() = 0;
    // The pane the display stands on, or null.
    virtual MCluePane *GetPane() const = 0;
};
