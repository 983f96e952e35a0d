// samplegen's Rebus sources: stand-alone GCD pictures ('.IMG.txt', and series of type IMG)
// naming their palette by its source's id, and boards ('.REB.txt') written as the board
// stream; the sample rebuses' table of notes; and the errors of each.

#include "tests/tools/samplegen/SourceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every test starts with one palette source in place, adds its own sources through Make and reads
// what samplegen wrote with Out, so the expected bytes and ids are spelled out in the tests
// themselves.
class RebusSourcesTest : public samplegentest::SourceTest {
protected:
    void SetUp() override {
        // The base class's set-up runs first, as this override would otherwise hide it.
        SourceTest::SetUp();
        // The number in the file name matters: it is the id that the pictures below must carry at
        // offset 48.
        tempDir_.Write("src/500000.PAL.txt", std::string("ramp 0 255 0 0 0 255 255 255\n"));
    }
    // Joins two 16-bit halves, the low one first. The uint16_t casts keep a low half of 0x8000 or
    // more from spreading its sign over the high half: 500000 is 0x0007A120, whose low half 0xA120
    // would be negative as a signed short.
    static int32_t Long(const std::vector<uint8_t> &bytes, size_t at) {
        return static_cast<int32_t>(
            static_cast<uint16_t>(Short(bytes, at)) |
            static_cast<uint32_t>(static_cast<uint16_t>(Short(bytes, at + 2))) << 16);
    }
};

TEST_F(RebusSourcesTest, APictureIsAGcdNamingItsPalettesId) {
    const auto outcome =
        Make("561000.IMG.txt", "size 66 56\npalette 500000.PAL.txt\nfill 9\nrect 0 0 1 1 200\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<uint8_t> gcd = Out("561000.IMG");
    // An assertion, not an expectation, because the reads below index up to byte 51 and must not
    // run on a shorter file.
    ASSERT_GE(gcd.size(), 68u);
    // The source gives the width first, the header the height first; unequal sides show up a swap.
    EXPECT_EQ(Short(gcd, 36), 56) << "height";
    EXPECT_EQ(Short(gcd, 38), 66) << "width";
    EXPECT_EQ(gcd[44], 8) << "bits a pixel";
    EXPECT_EQ(Long(gcd, 48), 500000) << "the palette's id";

    // A series of the type writes GCD members and lists them.
    const auto series = Make("562000.SERIES.txt",
                             "type IMG\naxis n 0 2 1\nsize {10 + n} 5\npalette 500000.PAL.txt\n");
    ASSERT_EQ(series.status, 0) << series.err;
    // The axis runs from 0 to 2 in steps of 1, so there are three members, numbered upwards from
    // the series' own id.
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("out/562000.SERIES")),
              "562000.SERIES.d/562000.IMG\n562000.SERIES.d/562001.IMG\n"
              "562000.SERIES.d/562002.IMG\n");
    // For the last member n is 2, so {10 + n} gives a width of 12: the expression is worked out
    // for each member.
    const std::vector<uint8_t> last = Out("562000.SERIES.d/562002.IMG");
    EXPECT_EQ(Short(last, 38), 12);
    EXPECT_EQ(Long(last, 48), 500000);
}

// One box of two cells after the stream header, the magic and the answer, in the order the
// word box's reader takes them.
TEST_F(RebusSourcesTest, ABoardIsTheBoardStreamWithItsWordBoxRecords) {
    const auto outcome = Make("500000.REB.txt", "# a board\nanswer I see.\nbox I\n"
                                                "cell + 561000 sound 564000\n"
                                                "cell 0 562000 562001 rest 1 period 300\n"
                                                "box\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<uint8_t> board = Out("500000.REB");
    std::vector<uint8_t> expected = {0, 1, 2, 0};
    // Four bytes, lowest first: 300 is 0x12C and goes out as 2C 01 00 00.
    const auto put = [&expected](int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            expected.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
        }
    };
    const auto string = [&](const std::string &text) {
        put(static_cast<int32_t>(text.size() + 1));
        expected.insert(expected.end(), text.begin(), text.end());
        expected.push_back(0);
    };
    put(500030);
    string("I see.");
    put(2);
    string("I");
    put(2);
    expected.push_back('+');
    // The rest frame, the period, the number of pictures and their ids come first, and the sound
    // last. This cell names neither rest nor period, so 0 and 250 are the defaults.
    for (int32_t value : {0, 250, 1, 561000, 0, 564000}) {
        put(value);
    }
    expected.insert(expected.end(), {0, 0});
    // The sign "0" of the source becomes a zero byte, not the character '0', whereas "+" is
    // written as itself.
    expected.push_back(0);
    for (int32_t value : {1, 300, 2, 562000, 562001, 0, 0}) {
        put(value);
    }
    expected.insert(expected.end(), {0, 0});
    // A "box" line without a word or cells still takes its place in the stream, as an empty string
    // and a count of 0.
    string("");
    put(0);
    EXPECT_EQ(board, expected);
}

TEST_F(RebusSourcesTest, BrokenSourcesNameTheirFaultAndWriteNothing) {
    ExpectRefused({
        {"2.IMG.txt", "size 4 4\nfill 3\n", "needs its \"palette\""},
        {"3.IMG.txt", "size 4 4\npalette grey.PAL.txt\n", ":2: a GCD picture's palette"},
        {"4.REB.txt", "box I\n", "the board needs its \"answer\""},
        {"5.REB.txt", "answer x\ncell 0 5\n", ":2: a cell belongs to a box"},
        {"6.REB.txt", "answer x\nbox a\ncell * 5\n", ":3: a cell's sign is 0, + or -"},
        {"7.REB.txt", "answer x\nbox a\ncell 0 5 rest 1\n", "the rest frame is not one"},
        {"8.REB.txt", "answer x\nbox a\ncell 0 sound 5\n", "at least one picture"},
        {"9.REB.txt",
         "answer x\nbox a\ncell 0 1\ncell 0 1\ncell 0 1\ncell 0 1\ncell 0 1\ncell 0 1\n"
         "cell 0 1\n",
         ":9: a picture strip has at most six cells"},
        {"10.REB.txt", "answer x\nbox 1\nbox 2\nbox 3\nbox 4\nbox 5\nbox 6\nbox 7\nbox 8\nbox 9\n",
         ":10: a board has at most eight boxes"},
        {"11.REB.txt", "answer x\nbox two words\n", "a box's word is one word"},
    });
}

// The sample rebuses' table: the board copies every column but the last, as many as the widest
// row has, so a shorter row's note would land in a word box.
TEST_F(RebusSourcesTest, ASampleTableKeepsEachRowsNoteInItsLastColumn) {
    // The empty field in "see||one" pads the first row to five columns, so that both notes stand
    // in the fifth.
    const auto outcome = Make("503100.TEX.txt", "# samples\nnotes\nI see.|I|see||one\n"
                                                "We go up.|We|go|up|two\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("out/503100.TEX")),
              "I see.\tI\tsee\t\tone\r\nWe go up.\tWe\tgo\tup\ttwo\r\n")
        << "the \"notes\" line is not part of the table";

    ExpectRefused({
        {"1.TEX.txt", "notes\nI see a bee.|I|see|a|bee|sample 1\nA cat.|A|cat|||||sample 2\n",
         ":2: the note \"sample 1\" stands in column 6, not in the last column, 8"},
        {"2.TEX.txt", "notes\nI see.|I|see|one\nWe go.|We|go|\n",
         ":3: the row has no note in the table's last column"},
        {"3.TEX.txt", "notes\nI see.|I|see|one\nWe go.|We|go| \n", ":3: the row has no note"},
        {"4.TEX.txt", "notes\nI see.\n", ":2: a table of notes needs a column for its notes"},
    });
}

} // namespace
