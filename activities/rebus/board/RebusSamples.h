#pragma once
// RebusSamples: the sample rebuses an edit board steps through, one row of a tab-separated text
// table each: the answer line first, then the words of the boxes in slot order; the last column
// is never a word. Stepping wraps round the table.

#include "text/CTextBuffer.h"

#include <cstdint>
#include <memory>

class LookupTable;

class RebusSamples {
public:
    static constexpr int32_t kSampleTable = 503100;

    // Reads the table.
    RebusSamples();
    ~RebusSamples();
    RebusSamples(const RebusSamples &) = delete;
    RebusSamples &operator=(const RebusSamples &) = delete;

    // To the next (or previous) row, wrapping at either end; false when the table has no rows.
    bool Step(bool backward);
    // -1 before the first step.
    int32_t GetRow() const { return row_; }
    CTextBuffer GetAnswerText() const;
    // The words of the row: the table's columns (those of its widest row) less the answer line
    // and the last column.
    int32_t GetWordCount() const;
    // Empty for a cell left blank.
    CTextBuffer GetWord(int32_t index) const;

private:
    std::unique_ptr<LookupTable> table_;
    int32_t row_ = -1;
};
