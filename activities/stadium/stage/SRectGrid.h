#pragma once
// The cells of a grid drawn on the Stadium pane: each cell's rectangle and picture anchor come
// from the pane's own tables, so a grid drawn in perspective works like a regular one. Answers
// which cell a point lies in (remembering the last hit), and each cell's rectangle, anchor,
// centre, column and row.
//
// Cells are numbered column + row x columns. The index forms answer an empty rectangle, the
// point (0, 0) and column and row -1 for an index outside 0 to count - 1; the point forms take
// the cell of the point, which is count (so the same answers) for a point in no cell.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstdint>
#include <span>
#include <vector>

class SRectGrid {
public:
    // Each rectangle and point is moved by the origin. `model` is the size and corner of a cell
    // picture: anchors are placed at its top-left corner, centres half its size (plus `offset`)
    // further. The tables must hold at least `count` entries and `columns` must be positive,
    // else XDomainException.
    SRectGrid(int32_t originX, int32_t originY, int32_t columns, int32_t rows, int32_t count,
              std::span<const XRect> rects, std::span<const XPoint> points, const XRect &model,
              const XPoint &offset);
    virtual ~SRectGrid() = default;

    // The first cell, in index order, whose rectangle holds the point (right and bottom edges
    // outside); count when none does.
    int32_t FindCell(const XPoint &point) const;
    // Whether the point lies in a cell; a hit is remembered for CellAt.
    bool HitCell(const XPoint &point);
    // The remembered cell when the point is the last hit point, else FindCell.
    int32_t CellAt(const XPoint &point) const;

    XRect CellRect(int32_t cell) const;
    XRect CellRectAt(const XPoint &point) const { return CellRect(CellAt(point)); }
    // Where a picture of the model's size is placed for the cell.
    XPoint Anchor(int32_t cell) const;
    XPoint AnchorAt(const XPoint &point) const { return Anchor(CellAt(point)); }
    XPoint Centre(int32_t cell) const;
    XPoint CentreAt(const XPoint &point) const { return Centre(CellAt(point)); }
    // The column (x) and row (y) of the cell.
    XPoint ColumnRow(int32_t cell) const;
    XPoint ColumnRowAt(const XPoint &point) const { return ColumnRow(CellAt(point)); }
    // column + row x columns, without a range test.
    int32_t CellIndex(int32_t column, int32_t row) const { return column + row * columns_; }

    // The ids the pane gives the cells' pictures.
    int32_t CellId(int32_t cell) const { return cell + kFirstId; }
    int32_t CellIdAt(int32_t column, int32_t row) const {
        return CellIndex(column, row) + kFirstId;
    }
    int32_t EndId() const { return count_ + kFirstId; }

    int32_t CellWidth(int32_t cell) const { return CellRect(cell).Width(); }
    int32_t CellHeight(int32_t cell) const { return CellRect(cell).Height(); }

    int32_t GetColumns() const { return columns_; }
    int32_t GetRows() const { return rows_; }
    int32_t GetCount() const { return count_; }
    XPoint GetCentreOffset() const { return centreOffset_; }

private:
    static constexpr int32_t kFirstId = 100;
    // What the hit cache holds before the first hit.
    static constexpr int32_t kNoHit = -63;

    bool InGrid(int32_t cell) const { return cell >= 0 && cell < count_; }

    XPoint origin_;
    int32_t columns_;
    int32_t rows_;
    int32_t count_;
    std::vector<XRect> rects_;
    std::vector<XPoint> anchors_;
    XPoint centreOffset_;
    XPoint modelCorner_;
    XPoint lastHitPoint_{kNoHit, kNoHit};
    int32_t lastHitCell_ = kNoHit;
};
