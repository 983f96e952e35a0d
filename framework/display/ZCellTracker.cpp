/*
 * Remembers the selection and its table for the trackers derived from it, and tells them when the
 * mouse reaches a cell other than cell_, which they update themselves.
 */
#include "framework/display/ZCellTracker.h"

#include "framework/display/XBaseAnimationTable.h"
#include "framework/display/XCellSelection.h"

ZCellTracker::ZCellTracker(XCellSelection *selection, const XEvent &mouseDown)
    : XAnimationTracker(selection->GetTable(), mouseDown, false), selection_(selection),
      table_(selection->GetTable()) {}

void ZCellTracker::TrackEnd(const XEvent &) {}

bool ZCellTracker::EnteredNewCell(const XEvent &event, XPoint &cell) {
    return table_->CellAt(event.GetWhere(), cell) && cell != cell_;
}
