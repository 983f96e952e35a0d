/*
 * Reads one word slot from the problem row and builds its elements from the element table. Read
 * takes the answer, meaning and mark from the scanner, FindRow locates the answer's first row, the
 * meaning selects a row from there, and each RebusElement reads its own block of cells in that
 * row. Any failure sets error_ and stops the reading.
 */
#include "activities/rebus/problems/RebusWord.h"

#include "text/CTextScanner.h"
#include "text/LookupTable.h"

#include <string>

namespace {

std::string Text(const CTextBuffer &buffer) {
    return std::string(buffer.GetChars(), static_cast<size_t>(buffer.GetLength()));
}

std::string WithoutApostrophes(std::string text) {
    std::erase(text, '\'');
    return text;
}

} // namespace

RebusWord::RebusWord() = default;
RebusWord::~RebusWord() = default;

RebusElement *RebusWord::GetElement(int32_t i) const {
    return i >= 0 && i < GetElementCount() ? elements_[static_cast<size_t>(i)].get() : nullptr;
}

// The table's search ignores apostrophes and finds the first of the rows that match without
// them; those rows lie together, so the exact one is among the rows from there on.
int32_t RebusWord::FindRow(LookupTable &table, const XString &answer) {
    const std::string wanted(answer.CStr(), answer.GetLength());
    XPoint found;
    table.Find(found, CTextBuffer(wanted.c_str()), 0, 0, 1);
    if (found.y < 0) {
        return -1;
    }
    const std::string loose = WithoutApostrophes(wanted);
    CTextBuffer cell;
    for (int32_t row = found.y; row < table.GetRowCount(); ++row) {
        table.GetCell(0, row, cell);
        const std::string text = Text(cell);
        if (text == wanted) {
            return row;
        }
        // A row that differs even without apostrophes ends the group. Looking for "its", a row
        // "it's" is passed over and the search goes on to the next row.
        if (WithoutApostrophes(text) != loose) {
            break;
        }
    }
    return -1;
}

void RebusWord::Read(CTextScanner &scanner, int32_t &position, LookupTable &table) {
    CTextBuffer cell;
    scanner.ReadToken(position, cell, '\t', 1, 1);
    std::string answer = Text(cell);
    // Everything from the last blank on is cut off, so "read 2" is looked up as "read".
    const size_t blank = answer.rfind(' ');
    if (blank != std::string::npos) {
        answer.erase(blank);
    }
    answer_ = XString(answer.c_str());
    scanner.ReadShort(position, meaning_, '\t', 1, 1);
    scanner.ReadChar(position, trailingMark_, '\t', 1, 1);
    // All three columns have been consumed by now, so the position is right for the next word. An
    // empty answer is no error; RebusProblem drops the slot.
    if (answer.empty()) {
        return;
    }
    const int32_t first = FindRow(table, answer_);
    if (first < 0) {
        error_ = 1;
        return;
    }
    // With the first row at 40, meaning 1 reads row 40 and meaning 3 reads row 42.
    const int32_t row = first + meaning_ - 1;
    for (int32_t i = 0; i < kMaxElements; ++i) {
        auto element = std::make_unique<RebusElement>();
        // Element i starts at column 2 + 5i, so the six start at 2, 7, 12, 17, 22 and 27. Blank
        // cells give an empty element that is still stored.
        element->Read(table, kFirstElementColumn + i * RebusElement::kCells, row);
        if (element->HasError()) {
            error_ = 1;
            return;
        }
        elements_.push_back(std::move(element));
    }
}
