#pragma once
// ZExtendCellTracker: a Shift press. The anchor is the end of the selection (its most recent or
// its earliest cell) farther from the click, the most recent one on a tie; the selection
// becomes every cell from the anchor to the cell under the mouse in reading order (row by row,
// left to right), and follows the mouse while the button is held.

#include "framework/display/ZCellTracker.h"

class ZExtendCellTracker : public ZCellTracker {
public:
    ZExtendCellTracker(XCellSelection *selection, const XEvent &mouseDown);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;

    const XPoint &GetAnchor() const { return anchor_; }

private:
    void SelectRange();

    XPoint anchor_;
};
