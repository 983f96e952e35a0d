#pragma once
// ZSingleCellTracker: a plain press. The cell under the mouse becomes the one selected cell,
// unless it is already selected (then the whole selection stays, ready to be dragged); while
// the button is held the single selected cell follows the mouse over the table.

#include "framework/display/ZCellTracker.h"

class ZSingleCellTracker : public ZCellTracker {
public:
    ZSingleCellTracker(XCellSelection *selection, const XEvent &mouseDown);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
};
