#pragma once
// LookupTable: a text resource read as a table that is searched by the text of one column.
// Lines are rows and a separator (the tab in every use) splits the cells; the table keeps the
// whole text and records only where rows begin and where cells end. Empty lines make no rows.
//
// Find is a binary search: the rows must be sorted by the searched column in the order of the
// comparison used. Apostrophes are ignored on both sides, and the first of several matching
// rows is answered.

#include "framework/core/XPoint.h"
#include "text/CTextBuffer.h"
#include "text/CTextScanner.h"
#include "text/LookupColumnTable.h"
#include "text/NotFoundCell.h"

#include <cstdint>
#include <memory>
#include <vector>

class LookupTable : public CTextBuffer {
public:
    LookupTable();
    LookupTable(int32_t resourceId, char separator);
    ~LookupTable() override;
    LookupTable(const LookupTable &) = delete;
    LookupTable &operator=(const LookupTable &) = delete;

    // The text resource (no markup parse), then Parse.
    virtual void Load(int32_t resourceId, char separator);
    // The cell (column, row) of the first row whose cell in `column` matches the key, or
    // kNotFoundCell. Prefix mode 1 lets either side be a beginning of the other; exact mode 0
    // ignores ASCII case.
    virtual void Find(XPoint &out, const CTextBuffer &key, int32_t column, int32_t prefixMode,
                      int32_t exactMode);
    virtual void Parse(char separator);

    // 1 with the cell's characters; 0 with an empty text when the row has no column before the
    // asked one. A column the row lacks right after its last gives an empty text and 1.
    int32_t GetCell(int32_t column, int32_t row, CTextBuffer &out) const;
    int32_t GetColumnCount(int32_t row, char separator) const;
    int32_t GetRowCount() const { return rowCount_; }
    int32_t GetColumnSlots() const { return columnSlots_; }
    bool IsParsed() const { return parsed_ != 0; }

private:
    // The start of each line and its length, as Parse walks them.
    void WalkLines(std::vector<int32_t> *starts, std::vector<int32_t> *lengths);
    // 1 when the cell matches the key; else the comparison's result for the search direction.
    int16_t Match(const CTextBuffer &key, const CTextBuffer &cell, int32_t prefixMode, int32_t mode,
                  bool *matched) const;

    int32_t parsed_ = 0;
    int32_t columnSlots_ = 0;
    int32_t rowCount_ = 0;
    std::vector<int32_t> rowOffsets_;
    std::unique_ptr<LookupColumnTable> cellEnds_;
    CTextScanner scanner_;
};
