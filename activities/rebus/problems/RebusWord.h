#pragma once
// RebusWord: one word slot of a rebus sentence: the answer, the punctuation shown after it, and
// up to six elements that make up its rebus, read from the element table.
//
// The answer is looked up as written: case and apostrophes count, so "its" and "it's" are two
// words. The meaning picks among the table's rows for the same word (1 the first).

#include "activities/rebus/problems/RebusElement.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTextScanner;
class LookupTable;

class RebusWord {
public:
    static constexpr int32_t kMaxElements = 6;
    static constexpr int32_t kFirstElementColumn = 2;

    RebusWord();
    ~RebusWord();
    RebusWord(const RebusWord &) = delete;
    RebusWord &operator=(const RebusWord &) = delete;

    // Reads the answer, meaning and trailing mark from the three columns at the position, then
    // the elements from the table.
    void Read(CTextScanner &scanner, int32_t &position, LookupTable &table);

    const XString &GetAnswer() const { return answer_; }
    int16_t GetMeaning() const { return meaning_; }
    char GetTrailingMark() const { return trailingMark_; }
    int32_t GetElementCount() const { return static_cast<int32_t>(elements_.size()); }
    // Null outside 0 .. count - 1.
    RebusElement *GetElement(int32_t i) const;
    bool HasError() const { return error_ != 0; }

    // The first row whose first column is exactly the answer, or -1.
    static int32_t FindRow(LookupTable &table, const XString &answer);

private:
    XString answer_;
    int16_t meaning_ = 0;
    char trailingMark_ = 0;
    std::vector<std::unique_ptr<RebusElement>> elements_;
    int32_t error_ = 0;
};
