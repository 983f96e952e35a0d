/*
 * Shows a scrolling grid of cells whose drawing, hit testing and damage all derive from the row
 * height and the column widths. GetCellRect works in content coordinates; adding position_ and
 * subtracting the scroll origin gives layer coordinates, and CellAt goes the other way for a
 * click. Walks over the rows start at GetFirstVisibleRow and stop at the first row outside
 * scrollRect_, the part of the content in view. A change in the counts reaches the content size
 * and the selection through UpdateContentSize.
 */
#include "framework/display/XBaseAnimationTable.h"

#include "framework/core/XMenu.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XTableSelection.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XDrawer.h"

#include <algorithm>

XBaseAnimationTable::XBaseAnimationTable(XAnimationLayer *layer, XCmdTarget *nextTarget,
                                         const XRect &viewRect)
    : XScrollableAnimation(layer, nextTarget, viewRect), hiliteColor_(GetHighlightColor()) {
    contentSize_ = XSize(0, 0);
    auxFlag_ = 0;
}

XBaseAnimationTable::~XBaseAnimationTable() {
    delete selection_;
}

void XBaseAnimationTable::SetSelection(XTableSelection *selection) {
    // The table owns its selection, so setting the same one again must not delete it. Null removes
    // the selection, and the other methods allow for that.
    if (selection != selection_) {
        delete selection_;
        selection_ = selection;
    }
}

void XBaseAnimationTable::Draw(XDrawer &drawer, const XRect &) {
    int32_t first = 0;
    if (!GetFirstVisibleRow(first)) {
        return;
    }
    const int32_t rows = GetRowCount();
    const int32_t columns = GetColumnCount();
    // With the table at y 50 and scrolled down by 30, content y 40 is drawn at layer y 60.
    const XPoint toLayer = position_ - GetScrollOrigin();
    for (int32_t row = first; row < rows && IsRowVisible(row); ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const XPoint cell(column, row);
            XRect rect;
            GetCellRect(rect, cell);
            // Skips instead of ending the row, because columns scrolled off to the left come
            // before the visible ones.
            if (rect.Intersect(scrollRect_).IsEmpty()) {
                continue;
            }
            rect += toLayer;
            const bool selected = IsCellSelected(cell);
            // The selection is painted first, so that DrawCell draws the contents over it.
            if (selected) {
                DrawSelection(drawer, rect, cell);
            }
            DrawCell(drawer, rect, cell, selected);
        }
    }
}

bool XBaseAnimationTable::HandleMouseDown(const XEvent &event) {
    XPoint cell;
    if (!CellAt(event.GetWhere(), cell)) {
        return false;
    }
    int result = 0;
    if (event.GetClickCount() == 2) {
        result = HandleDoubleClick(event, cell);
    }
    // A double click that HandleDoubleClick declines with 0 is treated here like a single one.
    if (result == 0 && selection_ != nullptr) {
        return selection_->HandleMouseDown(event) != 0;
    }
    return result != 0;
}

int XBaseAnimationTable::SetDimensions(const XPoint &dims, bool redraw) {
    if (dims == GetDimensions()) {
        return 0;
    }
    return SetCounts(dims, redraw);
}

void XBaseAnimationTable::RemoveRow(int32_t row, bool redraw) {
    DoRemoveRow(row, redraw);
}

void XBaseAnimationTable::InsertRow(int32_t row, bool redraw) {
    DoInsertRow(row, redraw);
}

int32_t XBaseAnimationTable::AppendRow(bool redraw) {
    // The old count is the new row's index: with rows 0 to 3 the added one is row 4.
    const int32_t row = GetRowCount();
    DoInsertRow(row, redraw);
    return row;
}

void XBaseAnimationTable::SetHiliteColor(const XRGBColor &color, bool redraw) {
    if (color == hiliteColor_) {
        return;
    }
    hiliteColor_ = color;
    if (redraw && HasSelection()) {
        RedrawSelectedCells();
    }
}

// Scrolls as little as needed for a cell near the view and centres one farther away. Returns 1
// when the cell is already wholly in view, 0 when the computed origin equals the present one, and
// otherwise what ScrollTo returns.
int XBaseAnimationTable::ScrollToCell(const XPoint &cell, bool redraw) {
    const XRect s = scrollRect_;
    XRect c;
    GetCellRect(c, cell);
    if (s.Contains(c)) {
        return 1;
    }
    XPoint o = GetScrollOrigin();
    XRect g = s;
    // Near means inside the view grown by half its size on each side; such a cell is only brought
    // to the closest edge.
    g.Inflate(s.Width() / 2, s.Height() / 2);
    if (g.Contains(c)) {
        if (c.top < s.top) {
            o.y = c.top;
        } else if (s.bottom < c.bottom) {
            o.y = c.bottom - s.Height();
        }
        if (c.left < s.left) {
            o.x = c.left;
        } else if (s.right < c.right) {
            o.x = c.right - s.Width();
        }
    } else {
        // Centres the row: a view 100 high and a row 20 high at 300 give 300 - 40 = 260. The lower
        // bound of 0 stops a row close to the top from asking for a negative origin.
        o.y = std::max(c.top - (s.Height() - c.Height()) / 2, 0);
        // The horizontal origin changes only if the cell sticks out sideways, so a long vertical
        // jump does not shift the columns.
        if (c.left < s.left || s.right < c.right) {
            o.x = std::max(c.left - (s.Width() - c.Width()) / 2, 0);
        }
    }
    if (o != GetScrollOrigin()) {
        return ScrollTo(o, redraw);
    }
    return 0;
}

int XBaseAnimationTable::HandleDoubleClick(const XEvent &, const XPoint &) {
    return 0;
}

void XBaseAnimationTable::DrawSelection(XDrawer &drawer, const XRect &rect, const XPoint &) {
    // Filled while the table is the current command target and only framed otherwise, so the
    // selected cells stay marked when another target has the keys.
    if (XCmdTarget::GetCurrentTarget() == static_cast<XCmdTarget *>(this)) {
        drawer.FillRect(rect, hiliteColor_, XDrawer::kCopyMode);
    } else {
        drawer.FrameRect(rect, hiliteColor_, XPoint(1, 1), XDrawer::kCopyMode);
    }
}

bool XBaseAnimationTable::CellAt(const XPoint &point, XPoint &cell) const {
    const int32_t rows = GetRowCount();
    const int16_t height = GetRowHeight();
    if (rows <= 0 || height <= 0) {
        return false;
    }
    // The reverse of the shift in Draw: layer y 60 with the table at 50 and scrolled by 30 is
    // content y 40, which is row 2 at a row height of 20.
    const XPoint p = point - position_ + GetScrollOrigin();
    const int32_t row = p.y / height;
    const int32_t columns = GetColumnCount();
    int32_t x = p.x;
    for (int32_t column = 0; column < columns; ++column) {
        // Widths come off x until it drops below zero: with widths 50 and 30, x 60 leaves 10 and
        // then -20, so the point is in column 1.
        x -= GetColumnWidth(column);
        if (x < 0) {
            const XPoint found(column, row);
            // Turns away a point below the last row; the caller's cell is written only on success.
            if (!IsValidCell(found)) {
                return false;
            }
            cell = found;
            return true;
        }
    }
    return false;
}

bool XBaseAnimationTable::GetFirstVisibleRow(int32_t &row) const {
    const int32_t rows = GetRowCount();
    const int16_t height = GetRowHeight();
    if (rows <= 0 || height <= 0) {
        return false;
    }
    int32_t first = scrollRect_.top / height;
    if (first < 0 || first >= rows) {
        return false;
    }
    // Steps back if IsRowVisible still counts the row above as visible, so that the walks, which
    // use the same test, do not start one row late.
    if (first > 0 && IsRowVisible(first - 1)) {
        --first;
    }
    row = first;
    return true;
}

// A row counts as visible when at least one of its cells meets the view, so without columns no row
// does and the walks end at once.
bool XBaseAnimationTable::IsRowVisible(int32_t row) const {
    const int32_t columns = GetColumnCount();
    for (int32_t column = 0; column < columns; ++column) {
        XRect rect;
        GetCellRect(rect, XPoint(column, row));
        if (rect.Intersects(scrollRect_)) {
            return true;
        }
    }
    return false;
}

// Right and bottom name the last pixel inside the cell: with widths 50 and 30 and a row height of
// 20, cell (1, 2) runs from (50, 40) to (79, 59).
void XBaseAnimationTable::GetCellRect(XRect &rect, const XPoint &cell) const {
    int32_t left = 0;
    for (int32_t column = 0; column < cell.x; ++column) {
        left += GetColumnWidth(column);
    }
    const int32_t height = GetRowHeight();
    rect.left = left;
    rect.right = left + GetColumnWidth(cell.x) - 1;
    rect.top = cell.y * height;
    rect.bottom = rect.top + height - 1;
}

void XBaseAnimationTable::RedrawSelectedCells() {
    int32_t first = 0;
    if (selection_ == nullptr || !GetFirstVisibleRow(first)) {
        return;
    }
    const int32_t rows = GetRowCount();
    const int32_t columns = GetColumnCount();
    for (int32_t row = first; row < rows && IsRowVisible(row); ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const XPoint cell(column, row);
            // Only cells in view are damaged; the others will pick up the new look when scrolling
            // draws them.
            if (IsCellVisible(cell) && selection_->IsSelected(cell)) {
                RedrawCell(cell);
            }
        }
    }
}

void XBaseAnimationTable::RedrawFromRow(int32_t row) {
    XRect area = scrollRect_;
    // Damages from the row down to the end of the view, since the rows below it may have shifted.
    // A row scrolled off above is clamped to the view's top. An invalid row, such as the index of
    // a last row just removed, damages the whole view.
    if (IsValidCell(XPoint(0, row))) {
        XRect rect;
        GetCellRect(rect, XPoint(0, row));
        area.top = std::clamp(rect.top, scrollRect_.top, scrollRect_.bottom);
    }
    DamageContentRect(area);
}

void XBaseAnimationTable::RedrawCell(const XPoint &cell) {
    // A cell outside the grid has no rectangle of its own, so the whole view is damaged instead.
    if (!IsValidCell(cell)) {
        DamageContentRect(scrollRect_);
        return;
    }
    XRect rect;
    GetCellRect(rect, cell);
    DamageContentRect(rect);
}

void XBaseAnimationTable::UpdateContentSize(const XPoint &dims, bool redraw) {
    XSize size(0, 0);
    // Without rows the content is 0 by 0, whatever the columns' widths.
    if (dims.y > 0) {
        int32_t width = 0;
        for (int32_t column = 0; column < dims.x; ++column) {
            width += GetColumnWidth(column);
        }
        size = XSize(width, dims.y * GetRowHeight());
    }
    if (redraw) {
        // Done before ApplyContentSize, while the old content size still holds.
        Invalidate(false);
    }
    if (size != contentSize_) {
        ApplyContentSize(size, redraw);
    }
    // Told even when the size is unchanged, because the counts can differ all the same: with no
    // rows, adding a column leaves the size at 0 by 0.
    if (selection_ != nullptr) {
        selection_->DimensionsChanged(dims);
    }
}

void XBaseAnimationTable::SetupCommands() {
    XScrollableAnimation::SetupCommands();
    XMenu::EnableItem(static_cast<uint32_t>(kSelectAllCommand), selection_ != nullptr ? 1 : 0);
}

int XBaseAnimationTable::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == kSelectAllCommand) {
        if (selection_ != nullptr) {
            selection_->SelectAll(true, true);
        }
        // Reports the command as handled even without a selection, so it is not passed on to the
        // base class.
        return 1;
    }
    return XScrollableAnimation::HandleCommand(command, sender);
}

int XBaseAnimationTable::CanBeTarget() {
    return 1;
}

int XBaseAnimationTable::HandleKeyDown(XEvent *event) {
    // The selection gets the key first; the base class sees only what it declines.
    if (selection_ != nullptr && selection_->HandleKey(*event) != 0) {
        return 1;
    }
    return XScrollableAnimation::HandleKeyDown(event);
}

bool XBaseAnimationTable::IsValidCell(const XPoint &cell) const {
    return cell.x >= 0 && cell.x < GetColumnCount() && cell.y >= 0 && cell.y < GetRowCount();
}

bool XBaseAnimationTable::IsCellVisible(const XPoint &cell) const {
    if (!IsValidCell(cell)) {
        return false;
    }
    XRect rect;
    GetCellRect(rect, cell);
    return rect.Intersects(scrollRect_);
}

bool XBaseAnimationTable::HasSelection() const {
    return selection_ != nullptr && selection_->HasSelection();
}

bool XBaseAnimationTable::HasSingleSelection() const {
    return selection_ != nullptr && selection_->HasSingleSelection();
}

bool XBaseAnimationTable::IsCellSelected(const XPoint &cell) const {
    return selection_ != nullptr && selection_->IsSelected(cell);
}

void XBaseAnimationTable::SelectAll(bool select, bool redraw) {
    if (selection_ != nullptr) {
        selection_->SelectAll(select, redraw);
    }
}

void XBaseAnimationTable::RowsChanged(int32_t row, bool redraw) {
    // GetDimensions must already give the new counts here, as the content size and the selection
    // are both updated from them.
    UpdateContentSize(GetDimensions(), redraw);
    if (redraw) {
        RedrawFromRow(row);
    }
}

// Takes a rectangle in content coordinates and shifts it to the layer's. A hidden table, or one in
// no layer, adds no damage.
void XBaseAnimationTable::DamageContentRect(const XRect &rect) {
    if (layer_ == nullptr || visible_ == 0) {
        return;
    }
    layer_->AddDamage(rect - GetScrollOrigin() + position_);
}
