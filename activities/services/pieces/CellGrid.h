#pragma once
// CellGrid: a rectangle cut into equal square cells, numbered row by row from 0, that turns cell
// numbers into places and places into cell numbers. Divisions truncate toward zero, and nothing
// checks that a point or an index lies inside the grid: callers keep to it.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstdint>

class CellGrid {
public:
    CellGrid(int32_t cellSize, int32_t columns, int32_t rows, int32_t x, int32_t y);
    virtual ~CellGrid() = default;

    // The right and bottom edges are outside.
    bool Contains(const XPoint &point) const { return bounds_.Contains(point); }
    int32_t IndexAt(const XPoint &point) const;
    int32_t IndexOf(int32_t column, int32_t row) const { return column + row * columns_; }
    // The point snapped to its cell's top-left corner.
    XPoint CellOriginAt(const XPoint &point) const;
    XPoint CellOrigin(int32_t index) const;
    XPoint CellCentreAt(const XPoint &point) const;
    XPoint CellCentre(int32_t index) const;
    // Both corners inside the cell: (ox, oy) to (ox + size - 1, oy + size - 1).
    XRect CellRectAt(const XPoint &point) const;
    XRect CellRect(int32_t index) const;
    // Both return the row.
    int32_t ColumnRowAt(const XPoint &point, int32_t &column, int32_t &row) const;
    int32_t ColumnRow(int32_t index, int32_t &column, int32_t &row) const;
    // Cell ids run from 100.
    int32_t IdOf(int32_t index) const { return index + 100; }
    int32_t IdAt(int32_t column, int32_t row) const { return IndexOf(column, row) + 100; }
    // One past the last cell id.
    int32_t EndId() const { return columns_ * rows_ + 100; }
    void MoveTo(const XPoint &point);

    int32_t GetCellSize() const { return cellSize_; }
    int32_t GetColumns() const { return columns_; }
    int32_t GetRows() const { return rows_; }
    XPoint GetOrigin() const { return {x_, y_}; }
    const XRect &GetBounds() const { return bounds_; }

private:
    void ComputeBounds();
    XRect CellRectFrom(const XPoint &origin) const;

    int32_t cellSize_;
    int32_t columns_;
    int32_t rows_;
    int32_t x_;
    int32_t y_;
    XRect bounds_;
};
