/*
 * Holds a table's selected cells in a list and turns clicks, row picks and arrow keys into changes
 * of it. Clicks are handed to a tracker object, while rows and keys are worked out here from the
 * table's dimensions. Adding and removing end in SetCellSelected, which ignores changes that would
 * have no effect and redraws the cell when asked. Select and SelectSingle add the rules on how
 * many cells may stay selected. List order matters: the front is the newest cell, and the arrow
 * keys take their starting cell from one of the ends.
 */
#include "framework/display/XCellSelection.h"

#include "framework/display/XBaseAnimationTable.h"
#include "framework/display/ZExtendCellTracker.h"
#include "framework/display/ZSingleCellTracker.h"
#include "framework/display/ZToggleCellTracker.h"
#include "platform/Messages.h"

#include <algorithm>

XCellSelection::XCellSelection(XBaseAnimationTable *table, int32_t multiple)
    : XTableSelection(table, multiple) {}

XCellSelection::~XCellSelection() = default;

bool XCellSelection::HasSelection() const {
    return !cells_.empty();
}

bool XCellSelection::HasSingleSelection() const {
    return cells_.size() == 1;
}

bool XCellSelection::IsSelected(const XPoint &cell) const {
    // The product is taken in 64 bits, so large dimensions cannot overflow it. The count alone
    // proves that everything is selected because SetCellSelected lists no cell twice.
    const XPoint dims = table_->GetDimensions();
    // An empty list is never "everything" selected, even for a table without cells.
    if (!cells_.empty() &&
        static_cast<int64_t>(cells_.size()) == static_cast<int64_t>(dims.x) * dims.y) {
        return true;
    }
    return IsListed(cell);
}

bool XCellSelection::IsListed(const XPoint &cell) const {
    return std::find(cells_.begin(), cells_.end(), cell) != cells_.end();
}

void XCellSelection::SelectAll(bool select, bool redraw) {
    if (select) {
        const XPoint dims = table_->GetDimensions();
        if (static_cast<int64_t>(cells_.size()) == static_cast<int64_t>(dims.x) * dims.y) {
            return;
        }
        // Goes row by row and each new cell goes to the front, so from an empty list a table of 3
        // by 2 ends with (2, 1) as its head and (0, 0) as its tail.
        for (int32_t y = 0; y < dims.y; ++y) {
            for (int32_t x = 0; x < dims.x; ++x) {
                SetCellSelected(XPoint(x, y), true, redraw);
            }
        }
        return;
    }
    // A copy, since each call removes a node (and a derived selection may look at the list).
    const std::list<XPoint> listed = cells_;
    for (const XPoint &cell : listed) {
        SetCellSelected(cell, false, redraw);
    }
}

void XCellSelection::DimensionsChanged(const XPoint &) {
    SelectAll(false, true);
}

int XCellSelection::TrackClick(const XPoint &, bool extend, bool toggle, const XEvent &event) {
    // Made, a tracker is the current one; the tracking machinery owns it from here.
    if (extend) {
        new ZExtendCellTracker(this, event);
    } else if (toggle) {
        new ZToggleCellTracker(this, event);
    } else {
        new ZSingleCellTracker(this, event);
    }
    return 1;
}

int XCellSelection::SelectRow(int32_t row, bool extend, bool, const XEvent &) {
    if (!extend) {
        SelectAll(false, true);
    }
    const int32_t columns = table_->GetColumnCount();
    for (int32_t x = 0; x < columns; ++x) {
        // With multiple_ at zero each Select clears the one before it, so a row of three columns
        // ends with only its last cell, (2, row), selected.
        Select(XPoint(x, row), true, true);
    }
    return 1;
}

int XCellSelection::HandleArrowKey(uint32_t key, bool extend, const XEvent &) {
    const XPoint dims = table_->GetDimensions();
    const bool any = !cells_.empty();
    XPoint anchor;
    if (any) {
        // Down steps from the earliest selected cell, the other arrows from the most recent one.
        anchor = key == platform::VK_DOWN ? cells_.back() : cells_.front();
    }
    XPoint next;
    // Steps are clamped at the table's edges. With nothing selected the key picks a corner: in a
    // table of 3 by 2, Left gives (2, 1), Up gives (0, 1), and Right and Down give (0, 0).
    switch (key) {
    case platform::VK_LEFT:
        next = any ? XPoint(std::max(anchor.x - 1, 0), anchor.y) : XPoint(dims.x - 1, dims.y - 1);
        break;
    case platform::VK_UP:
        next = any ? XPoint(anchor.x, std::max(anchor.y - 1, 0)) : XPoint(0, dims.y - 1);
        break;
    case platform::VK_RIGHT:
        next = any ? XPoint(std::min(anchor.x + 1, dims.x - 1), anchor.y) : XPoint(0, 0);
        break;
    case platform::VK_DOWN:
        next = any ? XPoint(anchor.x, std::min(anchor.y + 1, dims.y - 1)) : XPoint(0, 0);
        break;
    default:
        return 0;
    }
    // A table without cells has nowhere to go: (0, 0) does not exist there either.
    if (!IsValidCell(next)) {
        return 0;
    }
    table_->ScrollToCell(next, true);
    // Extending adds the cell and keeps the rest. Otherwise the selection is replaced, except when
    // the only selected cell is already at the edge and next equals anchor; the key then changes
    // nothing but still counts as handled.
    if (extend) {
        SetCellSelected(next, true, true);
    } else if (cells_.size() > 1 || anchor != next || !any) {
        SelectAll(false, true);
        SetCellSelected(next, true, true);
    }
    return 1;
}

void XCellSelection::Select(const XPoint &cell, bool select, bool redraw) {
    // A request that matches the present state ends here, so selecting a listed cell again does
    // not move it to the front or clear the others.
    if (IsSelected(cell) == select) {
        return;
    }
    if (select && !cells_.empty() && multiple_ == 0) {
        SelectAll(false, redraw);
    }
    SetCellSelected(cell, select, redraw);
}

bool XCellSelection::SelectSingle(const XPoint &cell, bool redraw) {
    // A cell that is already selected leaves the whole selection in place, so true does not mean
    // that it is the only one.
    if (IsSelected(cell)) {
        return true;
    }
    SelectAll(false, redraw);
    SetCellSelected(cell, true, redraw);
    return true;
}

void XCellSelection::SetCellSelected(const XPoint &cell, bool select, bool redraw) {
    const auto found = std::find(cells_.begin(), cells_.end(), cell);
    const bool listed = found != cells_.end();
    if (select == listed) {
        return;
    }
    if (select) {
        cells_.push_front(cell);
    } else {
        cells_.erase(found);
    }
    // The list is changed first, so a redraw that asks the selection about this cell gets the new
    // state.
    if (redraw) {
        table_->RedrawCell(cell);
    }
}

void XCellSelection::StartIteration() {
    iterPos_ = cells_.begin();
}

bool XCellSelection::IterationDone() const {
    return iterPos_ == cells_.end();
}

void XCellSelection::GetIterationCell(XPoint &cell) const {
    cell = *iterPos_;
}

XPoint XCellSelection::NextIterationCell() {
    // Reads the cell before moving on. IterationDone must be false before this call, since the end
    // of the list cannot be read.
    const XPoint cell = *iterPos_;
    ++iterPos_;
    return cell;
}
