#pragma once
// ZToggleCellTracker: a Control press. The cell under the mouse changes state, and so does
// every cell the mouse enters while the button is held, once per entry.

#include "framework/display/ZCellTracker.h"

class ZToggleCellTracker : public ZCellTracker {
public:
    ZToggleCellTracker(XCellSelection *selection, const XEvent &mouseDown);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
};
