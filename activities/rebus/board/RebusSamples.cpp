/*
 * Walks the rows of a sample table with row_ as the one cursor that the answer and the words are
 * read from. Step must return true before they are read, since row_ starts before the first row.
 */
#include "activities/rebus/board/RebusSamples.h"

#include "text/LookupTable.h"

#include <algorithm>

RebusSamples::RebusSamples() : table_(std::make_unique<LookupTable>(kSampleTable, '\t')) {}

RebusSamples::~RebusSamples() = default;

bool RebusSamples::Step(bool backward) {
    const int32_t rows = table_->GetRowCount();
    // From the initial -1, a step forward gives row 0, and a step back gives -2, which wraps to
    // the last row.
    int32_t row = backward ? row_ - 1 : row_ + 1;
    if (row >= rows || row < 0) {
        row = backward ? rows - 1 : 0;
    }
    row_ = row;
    return rows > 0;
}

CTextBuffer RebusSamples::GetAnswerText() const {
    CTextBuffer cell;
    table_->GetCell(0, row_, cell);
    return cell;
}

int32_t RebusSamples::GetWordCount() const {
    int32_t columns = 0;
    for (int32_t r = 0; r < table_->GetRowCount(); ++r) {
        columns = std::max(columns, table_->GetColumnCount(r, '\t'));
    }
    // A widest row of 7 columns gives 5 words; the lower bound keeps a table with fewer than 2
    // columns at 0.
    return std::max(0, columns - 2);
}

CTextBuffer RebusSamples::GetWord(int32_t index) const {
    CTextBuffer word;
    table_->GetCell(index + 1, row_, word);
    return word;
}
