#pragma once
// CTextKerning: a font's kerning pairs, read from the "Kerning Pairs:" section of its
// description. Each right-hand character with pairs has a row of amounts by left-hand character,
// found through a table by character, so a pair costs one look-up.

#include <array>
#include <cstdint>
#include <vector>

class CTextKerning {
public:
    // The section's lines: the right-hand character, a separator, the number of pairs, a
    // separator, then the pairs, each the left-hand character, a separator and the amount, apart
    // by control characters. The first line is a caption. A line ends its pairs at its own end,
    // whatever number it claims; a later line for the same character replaces the earlier one.
    void Read(const char *text, int32_t length);

    // The pair's amount: 0 when the right-hand character has no pairs or the pair is absent.
    int16_t Get(uint8_t left, uint8_t right) const {
        const uint16_t row = table_[right];
        return row != kNone ? rows_[row][left] : 0;
    }
    bool Has(uint8_t right) const { return table_[right] != kNone; }
    bool HasPairs() const { return !rows_.empty(); }
    // The amounts of every pair ending in the character, by left-hand character (all 0 when it
    // has none).
    const int16_t *GetRow(uint8_t right) const {
        const uint16_t row = table_[right];
        return row != kNone ? rows_[row].data() : kNoPairs.data();
    }
    // The row of a character without pairs.
    static const int16_t *NoPairs() { return kNoPairs.data(); }

private:
    // table_'s mark for a right-hand character without pairs.
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr std::array<int16_t, 256> kNoPairs{};
    static constexpr std::array<uint16_t, 256> MakeEmptyTable() {
        std::array<uint16_t, 256> table{};
        table.fill(kNone);
        return table;
    }

    std::array<uint16_t, 256> table_ = MakeEmptyTable();
    std::vector<std::array<int16_t, 256>> rows_;
};
