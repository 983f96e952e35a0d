/*
 * Implements a grid of text cells as an array of rows it owns, with loading, resizing, sorting and
 * searching on top. Load sets the one scanner on the whole text and then on each line in turn,
 * growing the grid through SetSize as rows and columns turn up. The width is read from the first
 * row, so SetSize has to keep the rows equally long. Find halves its range and needs rows already
 * in ascending order by the searched column; FindInRow and FindInColumn scan and need no order.
 */
#include "text/SpreadSheet.h"

#include "framework/core/NumberText.h"
#include "text/CTextScannerTextSaver.h"

#include <algorithm>
#include <vector>

SpreadSheet::SpreadSheet(const XPoint &size) {
    SetSize(size);
}

SpreadSheet::SpreadSheet(int32_t resourceId, char separator) {
    Load(resourceId, separator);
}

SpreadSheet::~SpreadSheet() {
    DeleteRowsFrom(0);
}

void SpreadSheet::DeleteRowsFrom(int32_t from) {
    // Going from the last row down means that a removal does not shift a row still to be visited.
    // The i >= 0 test covers a negative from.
    for (int32_t i = GetCount() - 1; i >= from && i >= 0; --i) {
        delete GetAt(i);
        RemoveAt(i);
    }
}

void SpreadSheet::Load(int32_t resourceId, char separator) {
    CTextBuffer text;
    text.LoadResource(resourceId, nullptr, 0);
    CTextScannerTextSaver saver(&scanner_, &text);
    // Drops whatever an earlier load left, so an empty resource ends as an empty sheet.
    SetSize(XPoint(0, 0));
    if (text.GetLength() == 0) {
        return;
    }
    // The first line sets the starting width when the text has line breaks at all.
    const int32_t lines = scanner_.CountLines();
    int32_t separators = 0;
    int32_t lineEnd = text.GetLength();
    int32_t at = 0;
    if (scanner_.FindChar(at, '\r', 1, 1) != 0) {
        lineEnd = at;
    }
    separators =
        static_cast<int32_t>(std::count(text.GetChars(), text.GetChars() + lineEnd, separator));
    // Two separators in the first line make three columns. Without rows a width has nowhere to be
    // kept, so when no lines are counted the loop below builds both the row and its columns.
    SetSize(XPoint(separators == 0 && lines == 0 ? 0 : separators + 1, lines));

    int32_t position = 0;
    int32_t row = 0;
    CTextBuffer line;
    CTextBuffer token;
    while (scanner_.ReadLine(position, line, 1, 0) != 0) {
        if (row + 1 > GetCount()) {
            SetSize(XPoint(GetSize().x, row + 1));
        }
        {
            // The same scanner reads the tokens of the line, so this saver has its own block: the
            // scanner must be back on the whole text before the next ReadLine.
            CTextScannerTextSaver onLine(&scanner_, &line);
            int32_t linePosition = 0;
            int32_t column = 0;
            while (scanner_.ReadToken(linePosition, token, static_cast<unsigned char>(separator), 1,
                                      1) != 0) {
                // An empty token at the line's end is the end, not a cell: a separator that
                // ends a line makes no extra column.
                if (token.GetLength() == 0 && linePosition >= line.GetLength()) {
                    break;
                }
                // A line with more cells than the sheet has columns widens all rows, not just its
                // own. A shorter line leaves its remaining cells as SetSize made them.
                if (column + 1 > GetSize().x) {
                    SetSize(XPoint(column + 1, GetSize().y));
                }
                SetCell(XPoint(column, row), token);
                ++column;
            }
        }
        ++row;
    }
}

XPoint SpreadSheet::GetSize() const {
    return XPoint(GetCount() == 0 ? 0 : GetAt(0)->GetCount(), GetCount());
}

// Rows are settled first and columns second. Going from 2 x 3 to 4 x 5 adds two rows of the old
// width 2, then gives all five rows columns 2 and 3. Starting new rows at the old width lets the
// column loop treat old and new rows alike.
int32_t SpreadSheet::SetSize(const XPoint &size) {
    const XPoint old = GetSize();
    if (size.x < 0 || size.y < 0 || size == old) {
        return 0;
    }
    if (size.y > old.y) {
        for (int32_t r = old.y; r < size.y; ++r) {
            auto *row = new TextBufferArray();
            for (int32_t c = 0; c < old.x; ++c) {
                row->Add(new CTextBuffer());
            }
            Add(row);
        }
    } else {
        DeleteRowsFrom(size.y);
    }
    for (int32_t r = 0; r < GetCount(); ++r) {
        TextBufferArray *row = GetAt(r);
        if (size.x > old.x) {
            for (int32_t c = old.x; c < size.x; ++c) {
                row->Add(new CTextBuffer());
            }
        } else {
            row->DeleteFrom(size.x);
        }
    }
    return 1;
}

bool SpreadSheet::IsInside(const XPoint &cell) const {
    const XPoint size = GetSize();
    return cell.x >= 0 && cell.x < size.x && cell.y >= 0 && cell.y < size.y;
}

CTextBuffer *SpreadSheet::GetCell(const XPoint &cell) const {
    return IsInside(cell) ? GetAt(cell.y)->GetAt(cell.x) : nullptr;
}

// Does not grow the sheet: a cell outside answers 0, which is why Load resizes before it writes.
int32_t SpreadSheet::SetCell(const XPoint &cell, const CTextBuffer &text) {
    CTextBuffer *target = GetCell(cell);
    if (target == nullptr) {
        return 0;
    }
    target->Assign(text);
    return 1;
}

void SpreadSheet::SortByText(int32_t column, int32_t mode) {
    if (column < 0 || column >= GetSize().x) {
        return;
    }
    std::vector<TextBufferArray *> rows;
    for (int32_t r = 0; r < GetCount(); ++r) {
        rows.push_back(GetAt(r));
    }
    // The sort works on a side list of row pointers, and the loop after it stores them back in
    // order. SetAt must therefore replace a pointer without deleting the row it held. Rows that
    // are not kTextLess than each other keep their order.
    std::stable_sort(rows.begin(), rows.end(), [&](TextBufferArray *a, TextBufferArray *b) {
        return a->GetAt(column)->Compare(*b->GetAt(column), mode) == kTextLess;
    });
    for (int32_t r = 0; r < GetCount(); ++r) {
        SetAt(r, rows[static_cast<size_t>(r)]);
    }
}

void SpreadSheet::SortByNumber(int32_t column) {
    if (column < 0 || column >= GetSize().x) {
        return;
    }
    std::vector<std::pair<int32_t, TextBufferArray *>> rows;
    for (int32_t r = 0; r < GetCount(); ++r) {
        const CTextBuffer *cell = GetAt(r)->GetAt(column);
        // Each cell is read as a number once, before sorting, and the number travels with its row.
        rows.emplace_back(ScanLeadingLong(cell->GetChars(), cell->GetLength()), GetAt(r));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int32_t r = 0; r < GetCount(); ++r) {
        SetAt(r, rows[static_cast<size_t>(r)].second);
    }
}

void SpreadSheet::SortByTextColumns(int32_t flag, int32_t n, int32_t mode) {
    if (flag == 0) {
        return;
    }
    // The least important column goes first. With n = 2 the rows are sorted by column 1 and then
    // by column 0, so rows equal in column 0 stay in column 1's order.
    for (int32_t column = n - 1; column >= 0; --column) {
        SortByText(column, mode);
    }
}

void SpreadSheet::SortByNumberColumns(int32_t flag, int32_t n) {
    if (flag == 0) {
        return;
    }
    for (int32_t column = n - 1; column >= 0; --column) {
        SortByNumber(column);
    }
}

void SpreadSheet::Find(XPoint &out, const CTextBuffer &key, int32_t column, int32_t prefixMode,
                       int32_t caseMode) const {
    out = kNotFoundCell;
    if (GetCount() == 0 || column < 0) {
        return;
    }
    const int32_t mode = caseMode == 1 ? 1 : 0;
    auto compare = [&](const CTextBuffer &cell) -> int16_t {
        if (prefixMode == 1) {
            if (cell.GetLength() < key.GetLength()) {
                return key.Compare(0, cell, 0, cell.GetLength(), mode);
            }
            // With a long enough cell only its first key-length characters count, so the key "ab"
            // matches the cell "abc".
            return key.Compare(cell, 0, key.GetLength(), mode);
        }
        const int16_t result = key.Compare(cell, mode);
        // An exact search does not accept equality between texts of different lengths; calling it
        // less sends the search on to the rows above.
        return result == kTextEqual && cell.GetLength() != key.GetLength() ? kTextLess : result;
    };
    int32_t low = 0;
    int32_t high = GetCount() - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const CTextBuffer *cell = GetCell(XPoint(column, middle));
        // A column past the sheet's width ends here at the first probe, with the answer still
        // kNotFoundCell.
        if (cell == nullptr) {
            return;
        }
        const int16_t result = compare(*cell);
        if (result == kTextEqual) {
            int32_t first = middle;
            // Several neighbouring rows can share a prefix, so the hit is walked up to the first
            // of them: matches in rows 4 to 6 with a hit on 5 answer row 4. An exact search
            // answers the row it hit, which among duplicates need not be the first.
            if (prefixMode == 1) {
                for (int32_t row = middle - 1; row >= 0; --row) {
                    const CTextBuffer *above = GetCell(XPoint(column, row));
                    if (above->GetLength() < key.GetLength() || compare(*above) != kTextEqual) {
                        break;
                    }
                    first = row;
                }
            }
            out = XPoint(column, first);
            return;
        }
        // The result describes the key against the cell. A key that is greater, or that starts
        // with the cell as "abc" does with "ab", belongs in a later row.
        if (result == kTextGreater || result == kTextStartsWith) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
}

void SpreadSheet::FindInRow(XPoint &out, const CTextBuffer &key, int32_t row, int32_t mode) const {
    out = kNotFoundCell;
    const XPoint size = GetSize();
    if (row < 0 || row >= size.y) {
        return;
    }
    for (int32_t c = 0; c < size.x; ++c) {
        // Compare alone decides here, without the length test that Find adds, and the leftmost
        // match wins.
        if (GetCell(XPoint(c, row))->Compare(key, mode) == kTextEqual) {
            out = XPoint(c, row);
            return;
        }
    }
}

void SpreadSheet::FindInColumn(XPoint &out, const CTextBuffer &key, int32_t column,
                               int32_t mode) const {
    out = kNotFoundCell;
    const XPoint size = GetSize();
    if (column < 0 || column >= size.x) {
        return;
    }
    for (int32_t r = 0; r < size.y; ++r) {
        if (GetCell(XPoint(column, r))->Compare(key, mode) == kTextEqual) {
            out = XPoint(column, r);
            return;
        }
    }
}
