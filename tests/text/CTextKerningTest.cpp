// A font's kerning section read on its own: the cases the font tests do not reach.

#include "text/CTextKerning.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CTextKerning Read(const std::string &section) {
    CTextKerning kerning;
    // The length is passed along, so the reader does not depend on a terminating zero.
    kerning.Read(section.data(), static_cast<int32_t>(section.size()));
    return kerning;
}

TEST(CTextKerningTest, ACharacter255ClosesALinesPairs) {
    // A line holds the right character, a count, and then left characters with their values. The
    // count says 3, but the 255 in second place ends the list, so the 5 for x is not taken.
    const CTextKerning kerning = Read("caption\rV\t3\tA\t-2\t\xff\t0\tx\t5");
    EXPECT_EQ(kerning.Get('A', 'V'), -2);
    EXPECT_EQ(kerning.Get('x', 'V'), 0); // after the closing 255
    EXPECT_EQ(kerning.Get(0xff, 'V'), 0);
}

TEST(CTextKerningTest, OnlyLinesAfterTheCaptionCount) {
    struct Case {
        const char *section;
        bool pairs;
    };
    // One pair is enough for HasPairs and Has; a line with count 0 leaves both false and Get at 0.
    const Case cases[] = {
        {"", false},
        {"V\t1\tA\t4", false},    // the caption alone
        {"caption\r\r\r", false}, // empty lines
        {"caption\rV\t0", false}, // a line without pairs
        {"caption\rV\t1\tA\t4", true},
    };
    for (const Case &c : cases) {
        const CTextKerning kerning = Read(c.section);
        EXPECT_EQ(kerning.HasPairs(), c.pairs) << c.section;
        EXPECT_EQ(kerning.Has('V'), c.pairs) << c.section;
        EXPECT_EQ(kerning.Get('A', 'V'), c.pairs ? 4 : 0) << c.section;
    }
}

TEST(CTextKerningTest, RowsGiveEveryPairOfACharacterAndZerosWithout) {
    const CTextKerning kerning = Read("caption\rV\t2\tA\t-2\tx\t3");
    // The row belongs to the right character and is indexed by the left one.
    const int16_t *row = kerning.GetRow('V');
    EXPECT_EQ(row[int{'A'}], -2);
    EXPECT_EQ(row[int{'x'}], 3);
    EXPECT_EQ(row[int{'B'}], 0);
    // A character without pairs gets the shared zero row, not null, so callers can index it
    // unchecked.
    EXPECT_EQ(kerning.GetRow('Q'), CTextKerning::NoPairs());
    for (int left = 0; left < 256; ++left) {
        ASSERT_EQ(CTextKerning::NoPairs()[left], 0);
    }
}

} // namespace
