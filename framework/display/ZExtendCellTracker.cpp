/*
 * Keeps one end of a range fixed at the press and moves the other with the mouse. TrackBegin picks
 * anchor_, TrackMove changes only cell_, and both leave the update of the selection to
 * SelectRange.
 */
#include "framework/display/ZExtendCellTracker.h"

#include "framework/display/XBaseAnimationTable.h"
#include "framework/display/XCellSelection.h"

#include <algorithm>
#include <vector>

namespace {

// Squared, since the distances are only compared: cells (1, 1) and (4, 5) give 9 + 16 = 25.
int64_t Distance(const XPoint &p, const XPoint &q) {
    const int64_t dx = p.x - q.x;
    const int64_t dy = p.y - q.y;
    return dx * dx + dy * dy;
}

} // namespace

ZExtendCellTracker::ZExtendCellTracker(XCellSelection *selection, const XEvent &mouseDown)
    : ZCellTracker(selection, mouseDown) {}

void ZExtendCellTracker::TrackBegin(const XEvent &event) {
    if (!table_->CellAt(event.GetWhere(), cell_)) {
        return;
    }
    if (!selection_->HasSelection()) {
        anchor_ = cell_;
    } else {
        const XPoint head = selection_->GetHead();
        const XPoint tail = selection_->GetTail();
        anchor_ = Distance(cell_, head) < Distance(tail, cell_) ? tail : head;
    }
    SelectRange();
}

void ZExtendCellTracker::TrackMove(const XEvent &event) {
    XPoint cell;
    if (!EnteredNewCell(event, cell)) {
        return;
    }
    cell_ = cell;
    SelectRange();
}

void ZExtendCellTracker::SelectRange() {
    const XPoint dims = table_->GetDimensions();
    // Reading order: row first, then column.
    auto order = [&dims](const XPoint &cell) {
        return static_cast<int64_t>(cell.y) * dims.x + cell.x;
    };
    const int64_t lo = std::min(order(anchor_), order(cell_));
    const int64_t hi = std::max(order(anchor_), order(cell_));

    // Gathered first and deselected afterwards, so that the selection does not change while its
    // own iteration is running.
    std::vector<XPoint> outside;
    for (selection_->StartIteration(); !selection_->IterationDone();) {
        const XPoint cell = selection_->NextIterationCell();
        if (order(cell) < lo || order(cell) > hi) {
            outside.push_back(cell);
        }
    }
    for (const XPoint &cell : outside) {
        selection_->Select(cell, false, true);
    }
    // Turns each index back into a cell, the reverse of order(): in a table 5 columns wide, index
    // 7 is column 7 % 5 = 2 of row 7 / 5 = 1.
    for (int64_t i = lo; i <= hi; ++i) {
        const XPoint cell(static_cast<int32_t>(i % dims.x), static_cast<int32_t>(i / dims.x));
        selection_->Select(cell, true, true);
    }
}
