#pragma once
// SpreadSheet: an editable grid of text cells, each row a TextBufferArray. Loaded from a text
// resource whose lines are rows and whose separator (the tab in every use) splits the cells;
// resized, written cell by cell, sorted by a column and searched by binary search on a column.
//
// Every row holds as many cells as the sheet has columns. The sorts are stable, so sorting by
// columns n - 1, ..., 0 in turn orders the rows by all n columns.

#include "framework/core/XPoint.h"
#include "framework/core/XPtrArray.h"
#include "text/CTextScanner.h"
#include "text/NotFoundCell.h"
#include "text/TextBufferArray.h"

#include <cstdint>

class SpreadSheet : public XPtrArray<TextBufferArray> {
public:
    // An empty sheet of the size (x columns, y rows).
    explicit SpreadSheet(const XPoint &size);
    SpreadSheet(int32_t resourceId, char separator);
    ~SpreadSheet() override;
    SpreadSheet(const SpreadSheet &) = delete;
    SpreadSheet &operator=(const SpreadSheet &) = delete;

    void Load(int32_t resourceId, char separator);
    XPoint GetSize() const;
    // 1 when the size changed; 0 for a negative size or the same size.
    int32_t SetSize(const XPoint &size);
    bool IsInside(const XPoint &cell) const;
    CTextBuffer *GetCell(const XPoint &cell) const;
    int32_t SetCell(const XPoint &cell, const CTextBuffer &text);

    // Mode 1 compares exactly, any other ignores ASCII case.
    void SortByText(int32_t column, int32_t mode);
    // The cells read as decimal numbers, ascending.
    void SortByNumber(int32_t column);
    void SortByTextColumns(int32_t flag, int32_t n, int32_t mode);
    void SortByNumberColumns(int32_t flag, int32_t n);

    void Find(XPoint &out, const CTextBuffer &key, int32_t column, int32_t prefixMode,
              int32_t caseMode) const;
    void FindInRow(XPoint &out, const CTextBuffer &key, int32_t row, int32_t mode) const;
    void FindInColumn(XPoint &out, const CTextBuffer &key, int32_t column, int32_t mode) const;

private:
    void DeleteRowsFrom(int32_t from);

    CTextScanner scanner_;
};
