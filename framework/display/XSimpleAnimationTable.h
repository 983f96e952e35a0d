#pragma once
// XSimpleAnimationTable<T>: an animation table that stores one value of T per cell, all columns
// of one width and every scroll step one cell. A derived table draws the cells (DrawCell) and
// makes its selection. T must be default-constructible, assignable and comparable with !=.
//
// Cell values are addressed inside the table only: SetCell refuses a column outside the table
// and a negative row, and grows the table for a row below the last.

#include "framework/display/XBaseAnimationTable.h"
#include "framework/display/XTableSelection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <class T> class XSimpleAnimationTable : public XBaseAnimationTable {
public:
    XSimpleAnimationTable(XAnimationLayer *layer, XCmdTarget *nextTarget, const XRect &viewRect,
                          XPoint cellSize)
        : XBaseAnimationTable(layer, nextTarget, viewRect),
          columnWidth_(static_cast<int16_t>(cellSize.x)),
          rowHeight_(static_cast<int16_t>(cellSize.y)) {
        SetScrollStep(cellSize);
    }

    int32_t GetColumnCount() const override { return columnCount_; }
    int32_t GetRowCount() const override { return static_cast<int32_t>(rows_.size()); }
    int16_t GetRowHeight() const override { return rowHeight_; }
    int16_t GetColumnWidth(int32_t) const override { return columnWidth_; }

    // Negative counts are taken as 0.
    int SetCounts(const XPoint &requested, bool redraw) override {
        const XPoint dims(std::max(requested.x, 0), std::max(requested.y, 0));
        if (selection_ != nullptr) {
            selection_->DimensionsChanged(dims);
        }
        rows_.resize(static_cast<size_t>(dims.y));
        for (std::vector<T> &row : rows_) {
            row.resize(static_cast<size_t>(dims.x));
        }
        columnCount_ = dims.x;
        UpdateContentSize(dims, redraw);
        return 1;
    }

    // A row outside the table is ignored.
    void DoRemoveRow(int32_t row, bool redraw) override {
        if (row < 0 || row >= GetRowCount()) {
            return;
        }
        rows_.erase(rows_.begin() + row);
        RowsChanged(row, redraw);
    }

    // At an index from 0 to the row count; others are ignored.
    void DoInsertRow(int32_t row, bool redraw) override {
        if (row < 0 || row > GetRowCount()) {
            return;
        }
        rows_.insert(rows_.begin() + row, std::vector<T>(static_cast<size_t>(columnCount_)));
        RowsChanged(row, redraw);
    }

    // Null outside the table.
    T *GetCell(const XPoint &cell) {
        if (!IsValidCell(cell)) {
            return nullptr;
        }
        return &rows_[static_cast<size_t>(cell.y)][static_cast<size_t>(cell.x)];
    }

    // False when the cell lies left of, right of or above the table.
    bool SetCell(const XPoint &cell, const T &value, bool redraw) {
        if (cell.x < 0 || cell.x >= columnCount_ || cell.y < 0) {
            return false;
        }
        if (!IsValidCell(cell)) {
            SetDimensions(XPoint(columnCount_, cell.y + 1), redraw);
        }
        SetCellValue(cell, value, redraw);
        return true;
    }

    virtual void SetCellValue(const XPoint &cell, const T &value, bool redraw) {
        if (const T *stored = GetCell(cell); stored != nullptr && *stored != value) {
            StoreCellValue(cell, value, redraw);
        }
    }

    // Tells the chain with 'RszP', as a change of what the table shows.
    virtual void StoreCellValue(const XPoint &cell, const T &value, bool redraw) {
        T *stored = GetCell(cell);
        if (stored == nullptr) {
            return;
        }
        *stored = value;
        ProcessCommand(kResizedCommand, this);
        if (redraw) {
            RedrawCell(cell);
        }
    }

protected:
    int16_t columnWidth_;
    int16_t rowHeight_;
    int32_t columnCount_ = 0;
    std::vector<std::vector<T>> rows_;
};
