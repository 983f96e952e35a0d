/*
 * Carries the single selected cell along in cell_, which TrackBegin sets and TrackMove replaces on
 * each new cell once HasMoved() holds.
 */
#include "framework/display/ZSingleCellTracker.h"

#include "framework/display/XBaseAnimationTable.h"
#include "framework/display/XCellSelection.h"

ZSingleCellTracker::ZSingleCellTracker(XCellSelection *selection, const XEvent &mouseDown)
    : ZCellTracker(selection, mouseDown) {}

void ZSingleCellTracker::TrackBegin(const XEvent &event) {
    if (!table_->CellAt(event.GetWhere(), cell_)) {
        return;
    }
    if (!selection_->IsSelected(cell_)) {
        selection_->SelectAll(false, true);
        selection_->Select(cell_, true, true);
    }
}

void ZSingleCellTracker::TrackMove(const XEvent &event) {
    XPoint cell;
    if (!HasMoved() || !EnteredNewCell(event, cell)) {
        return;
    }
    // cell_ still names the cell being left, so it has to be deselected before the new cell is
    // stored.
    selection_->Select(cell_, false, true);
    selection_->Select(cell, true, true);
    cell_ = cell;
}
