/*
 * Flips the pressed cell and then each newly entered one, with cell_ naming the last cell flipped.
 */
#include "framework/display/ZToggleCellTracker.h"

#include "framework/display/XBaseAnimationTable.h"
#include "framework/display/XCellSelection.h"

ZToggleCellTracker::ZToggleCellTracker(XCellSelection *selection, const XEvent &mouseDown)
    : ZCellTracker(selection, mouseDown) {}

void ZToggleCellTracker::TrackBegin(const XEvent &event) {
    if (table_->CellAt(event.GetWhere(), cell_)) {
        selection_->Select(cell_, !selection_->IsSelected(cell_), true);
    }
}

void ZToggleCellTracker::TrackMove(const XEvent &event) {
    XPoint cell;
    if (!EnteredNewCell(event, cell)) {
        return;
    }
    selection_->Select(cell, !selection_->IsSelected(cell), true);
    // Remembering the cell keeps further moves inside it from flipping it again; leaving and
    // coming back does.
    cell_ = cell;
}
