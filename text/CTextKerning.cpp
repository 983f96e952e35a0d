/*
 * Parses kerning text into one 256-entry row per right-hand character, with table_ giving the
 * row's index. Each line is read within its own bounds, so a bad pair count cannot run into the
 * next line. Numbers are capped while being read, which keeps long digit strings from overflowing.
 */
#include "text/CTextKerning.h"

#include <algorithm>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Closes a line's pair list.
constexpr uint8_t kListEnd = 255;

} // namespace

void CTextKerning::Read(const char *text, int32_t length) {
    int32_t i = 0;
    while (i < length && text[i] != '\r') {
        ++i;
    }
    while (i < length) {
        ++i; // past the CR
        int32_t end = i;
        while (end < length && text[end] != '\r') {
            ++end;
        }
        const int32_t lineStart = i;
        const int32_t lineEnd = end;
        i = end;
        if (lineEnd == lineStart) {
            continue;
        }
        const auto right = static_cast<uint8_t>(text[lineStart]);
        // Skips the character and its separator. In "o 2 T -3", a tab, then "V -2", the count 2 is
        // read here, the pairs start at T, and Get('T', 'o') becomes -3.
        int32_t p = lineStart + 2;
        int64_t claimed = 0;
        for (; p < lineEnd && IsDigit(text[p]); ++p) {
            claimed = std::min<int64_t>(claimed * 10 + (text[p] - '0'), 256);
        }
        ++p;
        std::array<int16_t, 256> row{};
        // The first pair for a left-hand character counts, as a search from the front finds it.
        std::array<bool, 256> seen{};
        bool any = false;
        for (int64_t n = 0; n < claimed; ++n) {
            // The test for >= 0 matters where char is signed: bytes from 128 up are negative there
            // and must count as characters, not as separators.
            while (p < lineEnd && text[p] >= 0 && text[p] <= 13) {
                ++p;
            }
            if (p >= lineEnd) {
                break;
            }
            const auto left = static_cast<uint8_t>(text[p]);
            p += 2;
            bool negative = false;
            if (p < lineEnd && text[p] == '-') {
                negative = true;
                ++p;
            }
            int64_t amount = 0;
            for (; p < lineEnd && IsDigit(text[p]); ++p) {
                amount = std::min<int64_t>(amount * 10 + (text[p] - '0'), 32767);
            }
            // Checked before any is set, so a line holding just the end mark counts as having no
            // pairs.
            if (left == kListEnd) {
                break;
            }
            if (!seen[left]) {
                seen[left] = true;
                row[left] = static_cast<int16_t>(negative ? -amount : amount);
            }
            any = true;
        }
        // An empty later line also takes away the pairs an earlier one gave.
        if (!any) {
            table_[right] = kNone;
        } else if (table_[right] != kNone) {
            rows_[table_[right]] = row;
        } else {
            table_[right] = static_cast<uint16_t>(rows_.size());
            rows_.push_back(row);
        }
    }
}
