/*
 * Loads a text, notes where its rows begin and its cells end, and answers cell reads and searches
 * from those notes. Parse fills them from the lines WalkLines finds; GetCell cuts cells out of the
 * text, and Find compares them through Match. The notes are indexes into the text, so a changed
 * text needs Parse again before cells are read.
 */
#include "text/LookupTable.h"

#include <algorithm>

namespace {

constexpr char kApostrophe = '\'';

} // namespace

LookupTable::LookupTable() : scanner_(this, nullptr, 0) {}

LookupTable::LookupTable(int32_t resourceId, char separator) : LookupTable() {
    Load(resourceId, separator);
}

LookupTable::~LookupTable() = default;

void LookupTable::Load(int32_t resourceId, char separator) {
    LoadResource(resourceId, nullptr, 0);
    Parse(separator);
}

// Lines run to the next carriage return. After each, every character with a code from 1 to 13
// is passed over (line ends, tabs), so empty lines make no rows.
void LookupTable::WalkLines(std::vector<int32_t> *starts, std::vector<int32_t> *lengths) {
    scanner_.SetSource(this);
    const int32_t length = GetLength();
    int32_t at = 0;
    while (at < length) {
        int32_t lineLength = 0;
        scanner_.MeasureLine(at, lineLength, 1, 1);
        // Keeps the line inside the text, whatever the scanner measured.
        lineLength = std::clamp(lineLength, 0, length - at);
        starts->push_back(at);
        lengths->push_back(lineLength);
        at += lineLength;
        const int32_t before = at;
        // For "a", two carriage returns and "b", the rows start at 0 and 3, each of length 1.
        while (at < length && GetAt(at) >= 1 && GetAt(at) <= 13) {
            ++at;
        }
        if (at == before && lineLength == 0) {
            ++at; // a line that is only a zero byte: step over it
        }
    }
}

void LookupTable::Parse(char separator) {
    std::vector<int32_t> starts;
    std::vector<int32_t> lengths;
    WalkLines(&starts, &lengths);
    const char *chars = GetChars();
    std::vector<int32_t> columns(starts.size());
    int32_t most = 0;
    for (size_t k = 0; k < starts.size(); ++k) {
        const int32_t separators = static_cast<int32_t>(
            std::count(chars + starts[k], chars + starts[k] + lengths[k], separator));
        most = std::max(most, separators);
        columns[k] = separators + 1;
    }
    rowCount_ = static_cast<int32_t>(starts.size());
    // The widest row has most + 1 columns, so this is one slot more than any row fills.
    columnSlots_ = most + 2;
    rowOffsets_ = starts;
    cellEnds_ = std::make_unique<LookupColumnTable>(columnSlots_, rowCount_, columns.data(), -1);
    for (int32_t k = 0; k < rowCount_; ++k) {
        int32_t column = 0;
        for (int32_t i = 0; i < lengths[k]; ++i) {
            if (chars[starts[k] + i] == separator) {
                // The end is one past the separator, which is also where the next cell begins.
                // "ab", a tab and "c" store 3 here and 5 below.
                cellEnds_->Set(column++, k, i + 1);
            }
        }
        // The last cell has no separator after it; the added 1 stands in for one, so GetCell can
        // treat all cells alike.
        cellEnds_->Set(column, k, lengths[k] + 1);
    }
    parsed_ = 1;
}

int32_t LookupTable::GetCell(int32_t column, int32_t row, CTextBuffer &out) const {
    if (cellEnds_ == nullptr || row < 0 || row >= rowCount_ || column < 0) {
        out = "";
        return 0;
    }
    // A cell begins where the one before it ends, so a missing previous column shows up as the
    // fill value -1.
    const int32_t begin = column == 0 ? 0 : cellEnds_->Get(column - 1, row);
    if (begin < 0) {
        out = "";
        return 0;
    }
    const int32_t end = cellEnds_->Get(column, row);
    if (end < 0) {
        out = "";
        return 1;
    }
    // The stored end counts the separator, so 1 comes off: with ends 3 and 5, column 1 begins at 3
    // and has 1 character.
    out.Assign(*this, rowOffsets_[row] + begin, std::max(end - 1 - begin, 0));
    return 1;
}

// Counts in the text itself with the separator given here, over everything up to the next row's
// start, the passed-over characters included. It does not use the stored cell ends.
int32_t LookupTable::GetColumnCount(int32_t row, char separator) const {
    if (row < 0 || row >= rowCount_) {
        return 0;
    }
    const int32_t start = rowOffsets_[row];
    const int32_t end = row + 1 < rowCount_ ? rowOffsets_[row + 1] : GetLength();
    const int32_t separators =
        static_cast<int32_t>(std::count(GetChars() + start, GetChars() + end, separator));
    if (separators == 0) {
        return end > start ? 1 : 0;
    }
    return separators + 1;
}

// Prefix mode 1: a cell shorter than the key is compared with the key's beginning, else the
// key with the cell's beginning. Any other mode compares the whole texts, so a cell that is a
// beginning of the key sorts before it.
int16_t LookupTable::Match(const CTextBuffer &key, const CTextBuffer &cell, int32_t prefixMode,
                           int32_t mode, bool *matched) const {
    int16_t result = 0;
    if (prefixMode == 1) {
        if (cell.GetLength() < key.GetLength()) {
            result = key.Compare(0, cell, 0, cell.GetLength(), mode);
        } else {
            result = key.Compare(cell, 0, key.GetLength(), mode);
        }
    } else {
        result = key.Compare(cell, mode);
        // Without prefix mode, texts of different length are no match even if the comparison calls
        // them equal.
        if (result == kTextEqual && cell.GetLength() != key.GetLength()) {
            result = kTextLess;
        }
    }
    *matched = result == kTextEqual;
    return result;
}

void LookupTable::Find(XPoint &out, const CTextBuffer &key, int32_t column, int32_t prefixMode,
                       int32_t exactMode) {
    // Set first, so that each early return below reports not found. A table not yet parsed has no
    // rows and ends here too.
    out = kNotFoundCell;
    if (rowCount_ == 0 || column < 0) {
        return;
    }
    CTextBuffer wanted(key);
    wanted.RemoveChar(kApostrophe);
    const int32_t mode = exactMode != 0 ? 1 : 0;
    CTextBuffer cell;
    int32_t low = 0;
    int32_t high = rowCount_ - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        // A probed row too short to have this column ends the whole search as not found.
        if (GetCell(column, middle, cell) == 0) {
            return;
        }
        cell.RemoveChar(kApostrophe);
        bool matched = false;
        const int16_t result = Match(wanted, cell, prefixMode, mode, &matched);
        if (!matched) {
            // The key sorts after this cell, so only later rows can match; any other result turns
            // to the earlier ones.
            if (result == kTextGreater || result == kTextStartsWith) {
                low = middle + 1;
            } else {
                high = middle - 1;
            }
            continue;
        }
        // Walk up to the first matching row.
        int32_t first = middle;
        // In sorted rows the matches lie together, so the walk can stop at the first row that
        // fails.
        for (int32_t row = middle - 1; row >= 0; --row) {
            if (GetCell(column, row, cell) == 0) {
                return;
            }
            cell.RemoveChar(kApostrophe);
            // Match would accept a cell that is merely a beginning of the key, so it is stopped
            // here. For key "ab" and rows "a", "ab", "abc", the search hits row 1 and stays there
            // instead of moving up to "a".
            if (prefixMode == 1 && cell.GetLength() < wanted.GetLength()) {
                break;
            }
            Match(wanted, cell, prefixMode, mode, &matched);
            if (!matched) {
                break;
            }
            first = row;
        }
        out = XPoint(column, first);
        return;
    }
}
