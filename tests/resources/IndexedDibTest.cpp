#include "resources/IndexedDib.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t Word(const uint8_t *at) {
    uint32_t value = 0;
    std::memcpy(&value, at, 4);
    return value;
}

// Three columns by two rows: the rows are padded to four bytes and stored bottom first, so a
// mistake in either shears or flips every picture built this way.
TEST(IndexedDibTest, HeaderColoursAndPaddedRowsBottomFirst) {
    constexpr uint8_t kColours[] = {1, 2, 3, 0, 4, 5, 6, 0};
    constexpr auto dib = resources::MakeIndexedDib<3, 2, 2>(
        kColours, [](size_t x, size_t y) { return y == 0 ? 1 : static_cast<int>(x % 2); });
    static_assert(dib.size() == 40 + 8 + 4 * 2);

    const uint32_t header[] = {40, 3, 2, 1u | 8u << 16, 0, 8, 2835, 2835, 2, 2};
    for (size_t i = 0; i < std::size(header); ++i) {
        EXPECT_EQ(Word(dib.data() + 4 * i), header[i]) << "header word " << i;
    }
    EXPECT_EQ(std::memcmp(dib.data() + 40, kColours, sizeof kColours), 0);
    const uint8_t rows[] = {0, 1, 0, 0, 1, 1, 1, 0}; // the bottom row first
    EXPECT_EQ(std::memcmp(dib.data() + 48, rows, sizeof rows), 0);
}

} // namespace
