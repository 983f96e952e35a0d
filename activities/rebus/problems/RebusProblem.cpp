/*
 * Parses one tab-separated row into a problem and its words. One scanner and one position run
 * through the whole row: Parse reads the leading columns, then each RebusWord reads its own
 * columns from where the last one stopped, so the order of the reads is the format.
 */
#include "activities/rebus/problems/RebusProblem.h"

#include "text/CTextBuffer.h"
#include "text/CTextScanner.h"
#include "text/LookupTable.h"

RebusProblem::RebusProblem(LookupTable *elementTable) : elementTable_(elementTable) {}

RebusProblem::~RebusProblem() = default;

RebusWord *RebusProblem::GetWord(int32_t i) const {
    return i >= 0 && i < static_cast<int32_t>(words_.size()) ? words_[static_cast<size_t>(i)].get()
                                                             : nullptr;
}

void RebusProblem::Parse(const CTextBuffer &text) {
    CTextBuffer row(text);
    const char tab = '\t';
    CTextScanner scanner(&row, &tab, 1);
    int32_t position = 0;
    int16_t keyword = 0;
    scanner.ReadShort(position, keyword, '\t', 1, 1);
    scanner.ReadShort(position, number_, '\t', 1, 1);
    scanner.ReadString(position, firstText_, '\t', 1, 1);
    scanner.ReadString(position, secondText_, '\t', 1, 1);
    scanner.ReadChar(position, mode_, '\t', 1, 1);
    if (mode_ != 'r' && mode_ != 's' && mode_ != 'f') {
        error_ = 1;
    }
    scanner.ReadShort(position, wordCount_, '\t', 1, 1);
    if (wordCount_ > kMaxWords) {
        wordCount_ = kMaxWords;
    }
    if (elementTable_ == nullptr) {
        error_ = 1;
        return;
    }
    // Each pass adds a word, lowers the count or sets the error, so the loop ends. A bad mode has
    // already set the error, and then no word is read.
    while (static_cast<int32_t>(words_.size()) < wordCount_ && error_ == 0) {
        auto word = std::make_unique<RebusWord>();
        word->Read(scanner, position, *elementTable_);
        if (word->HasError()) {
            error_ = 1;
        } else if (word->GetAnswer().GetLength() == 0) {
            // An empty slot is dropped, not kept as a gap: a count of 5 with one empty slot ends
            // as four words.
            --wordCount_;
        } else {
            words_.push_back(std::move(word));
        }
    }
}
