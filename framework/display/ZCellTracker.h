#pragma once
// ZCellTracker: the common part of the cell selection's trackers. It follows a press on a
// table, cell by cell, and leaves the table's drawing order, position and the cursor alone: a
// click on a cell is not a drag of the table.

#include "framework/display/XAnimationTracker.h"

class XBaseAnimationTable;
class XCellSelection;

class ZCellTracker : public XAnimationTracker {
public:
    ZCellTracker(XCellSelection *selection, const XEvent &mouseDown);

    // Nothing to put back.
    void TrackEnd(const XEvent &event) override;

protected:
    // The cell under the mouse, when it differs from the current one.
    bool EnteredNewCell(const XEvent &event, XPoint &cell);

    XCellSelection *selection_;
    XBaseAnimationTable *table_;
    XPoint cell_;
};
