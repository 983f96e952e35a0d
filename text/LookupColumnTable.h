#pragma once
// LookupColumnTable: where each cell of a LookupTable ends, as the position just after the
// cell relative to its row's start, or -1 where the row has no such column. Ends are 32-bit, so
// lines of any length are safe.
//
// The entries are kept row by row, only as many as each row has columns (every other entry
// reads as the fill value), so one very wide line among many short ones costs no more memory
// than the text itself.

#include "framework/core/XPointerHandle.h"

#include <cstdint>

class LookupColumnTable {
public:
    // `columns` slots for each of `rowColumns.size()` rows; row k stores rowColumns[k] entries.
    LookupColumnTable(int32_t columns, int32_t rows, const int32_t *rowColumns, int32_t fill);
    LookupColumnTable(const LookupColumnTable &) = delete;
    LookupColumnTable &operator=(const LookupColumnTable &) = delete;

    int32_t GetColumns() const { return columns_; }
    int32_t GetRows() const { return rows_; }
    // The fill value outside the stored entries.
    int32_t Get(int32_t column, int32_t row) const;
    // Nothing outside the stored entries.
    void Set(int32_t column, int32_t row, int32_t value);

private:
    XPointerHandle entries_;
    XPointerHandle rowFirst_; // index of each row's first entry; one more for the end
    int32_t columns_;
    int32_t rows_;
    int32_t fill_;
};
