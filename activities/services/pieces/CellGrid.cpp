/*
 * Converts between points, cell numbers and cell rectangles by integer division with the cell size
 * and the column count. The functions taking a point first reduce it to a cell's corner or number,
 * then share the remaining arithmetic with those taking an index. The constructor and MoveTo both
 * recompute the stored bounds, which Contains relies on.
 */
#include "activities/services/pieces/CellGrid.h"

CellGrid::CellGrid(int32_t cellSize, int32_t columns, int32_t rows, int32_t x, int32_t y)
    : cellSize_(cellSize), columns_(columns), rows_(rows), x_(x), y_(y) {
    ComputeBounds();
}

void CellGrid::ComputeBounds() {
    bounds_ = XRect(x_, y_, x_ + cellSize_ * columns_, y_ + cellSize_ * rows_);
}

// With cells of 20, 5 columns and the origin (100, 50), the point (145, 75) lies in column 2, row
// 1 and gives 7. A point at x = 95 also gives column 0, as -5 / 20 truncates to 0.
int32_t CellGrid::IndexAt(const XPoint &point) const {
    return (point.x - x_) / cellSize_ + ((point.y - y_) / cellSize_) * columns_;
}

XPoint CellGrid::CellOriginAt(const XPoint &point) const {
    // Dividing and multiplying again drops the remainder: in that grid x = 145 becomes 45, then
    // 40, then 140.
    return {(point.x - x_) / cellSize_ * cellSize_ + x_,
            (point.y - y_) / cellSize_ * cellSize_ + y_};
}

XPoint CellGrid::CellOrigin(int32_t index) const {
    return {(index % columns_) * cellSize_ + x_, (index / columns_) * cellSize_ + y_};
}

XPoint CellGrid::CellCentreAt(const XPoint &point) const {
    return CellOriginAt(point) + XPoint(cellSize_ / 2, cellSize_ / 2);
}

XPoint CellGrid::CellCentre(int32_t index) const {
    return CellOrigin(index) + XPoint(cellSize_ / 2, cellSize_ / 2);
}

XRect CellGrid::CellRectFrom(const XPoint &origin) const {
    return {origin.x, origin.y, origin.x + cellSize_ - 1, origin.y + cellSize_ - 1};
}

XRect CellGrid::CellRectAt(const XPoint &point) const {
    return CellRectFrom(CellOriginAt(point));
}

XRect CellGrid::CellRect(int32_t index) const {
    return CellRectFrom(CellOrigin(index));
}

int32_t CellGrid::ColumnRowAt(const XPoint &point, int32_t &column, int32_t &row) const {
    return ColumnRow(IndexAt(point), column, row);
}

int32_t CellGrid::ColumnRow(int32_t index, int32_t &column, int32_t &row) const {
    column = index % columns_;
    row = index / columns_;
    return row;
}

void CellGrid::MoveTo(const XPoint &point) {
    x_ = point.x;
    y_ = point.y;
    ComputeBounds();
}
