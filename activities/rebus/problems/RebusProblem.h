#pragma once
// RebusProblem: one rebus puzzle: a sentence of up to eight word slots with a two-part caption
// and the mode by which the pane introduces it ('r', 's' or 'f').
//
// A problem is one tab-separated row of a Rebus problem list: a first column that is not kept,
// the problem number, the two caption texts, the mode, the word count and then three columns
// per word. A row that cannot be read completely (another mode, a word missing from the element
// table, a broken element) is marked with the error and never shown.

#include "activities/rebus/problems/RebusWord.h"
#include "activities/services/problems/CProblem.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <memory>
#include <vector>

class LookupTable;

class RebusProblem : public CProblem {
public:
    static constexpr int16_t kMaxWords = 8;

    // The element table is shared, not owned.
    explicit RebusProblem(LookupTable *elementTable);
    ~RebusProblem() override;

    void Parse(const CTextBuffer &text) override;

    // Null outside 0 .. count - 1.
    RebusWord *GetWord(int32_t i) const;
    bool HasError() const { return error_ != 0; }
    char GetMode() const { return mode_; }
    int16_t GetNumber() const { return number_; }
    const XString &GetFirstText() const { return firstText_; }
    const XString &GetSecondText() const { return secondText_; }
    int16_t GetWordCount() const { return wordCount_; }

private:
    LookupTable *elementTable_;
    int16_t number_ = 0;
    XString firstText_;
    XString secondText_;
    char mode_ = 0;
    int16_t wordCount_ = 0;
    std::vector<std::unique_ptr<RebusWord>> words_;
    int32_t error_ = 0;
};
