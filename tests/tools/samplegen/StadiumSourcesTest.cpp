// samplegen's Stadium sources: the rules and problem-list forms of a '.TEX.txt' source and the
// saved set-ups of '.SAV.txt', as the Stadium's readers take them, and the errors of each.

#include "tests/tools/samplegen/SourceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using StadiumSourcesTest = samplegentest::SourceTest;

// A source row has 14 fields but gives 22 shorts: the eight fields after the first two each become
// a pair, and 2 + 8 * 2 + 4 = 22. A plain "-5" gives -5, 0, while "1:91" gives 1, 91. The "#" line
// adds no record, so the output is a 4-byte header and two records of 44 bytes.
TEST_F(StadiumSourcesTest, RulesBecomeRecordsOf22ShortsAfterTheStreamHeader) {
    const auto outcome = Make("7.TEX.txt", "rules\n# a walker\n"
                                           "1 100  -5 -5 -5 -6 -5 -5 -5 1:91  100 3 1001 90\n"
                                           "12 650 -5 -5 -2 -5 -5 -5 -5 -5  650 153 1355 100\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<uint8_t> bytes = Out("7.TEX");
    ASSERT_EQ(bytes.size(), 4u + 2 * 22 * 2);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<uint8_t>{0, 1, 2, 0}));
    const std::vector<int> first = {1, 100, -5, 0,  -5, 0, -5, 0,   -6, 0,    -5,
                                    0, -5,  0,  -5, 0,  1, 91, 100, 3,  1001, 90};
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(Short(bytes, 4 + 2 * i), first[i]) << "value " << i;
    }
    // The second record starts 44 bytes after the first. Its short 19 follows 2 + 16 + 1 others,
    // so it is the second of the row's last four fields, 153.
    EXPECT_EQ(Short(bytes, 4 + 44), 12);
    EXPECT_EQ(Short(bytes, 4 + 44 + 2 * 19), 153);
}

TEST_F(StadiumSourcesTest, AProblemListIsSevenTabbedLinesPerProblem) {
    std::string source = "problems\nvalues s | 100 | a | Reach the seat. | 0 | 0 | 0 | A | 8 |"
                         " y | n | n | n | n | n | 1 | 1 | S | 0 |  | FS_first_any |  |  |  | \n"
                         "grid 2\n";
    for (const char *grid : {"grid 2\n", "grid 4\n", "grid 5\n"}) {
        // The source already ends with its first "grid 2" line, so only the later grid lines are
        // added here; a second one would break the row count of that grid.
        source += grid == std::string("grid 2\n") ? "" : grid;
        for (int row = 0; row < 7; ++row) {
            // grid[5] is the digit after "grid ", so row 3 starts with "A" in grid 5 and with "U"
            // in grids 2 and 4.
            source += row != 3         ? ". . . . . . .\n"
                      : grid[5] == '5' ? "A . . . . . .\n"
                                       : "U . . . . . .\n";
        }
    }
    const auto outcome = Make("100000.TEX.txt", source);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<uint8_t> bytes = Out("100000.TEX");
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        ASSERT_FALSE(line.empty());
        // std::getline takes off only the '\n', so a CRLF line still ends in '\r'. It has to go
        // before the split, or it would stick to the last column.
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        // Starting with one empty column makes n tabs give n + 1 columns, so empty columns count
        // too, even one after the last tab.
        std::vector<std::string> columns(1);
        for (char c : line) {
            if (c == '\t') {
                columns.emplace_back();
            } else {
                columns.back() += c;
            }
        }
        lines.push_back(columns);
    }
    ASSERT_EQ(lines.size(), 7u);
    for (const auto &columns : lines) {
        // After the 25 value columns come 77 = 11 * 7 seat columns, one row of seven seats from
        // each grid. Grid 2 therefore starts at column 25 + 7 = 32, and a "." seat leaves its
        // column empty.
        EXPECT_EQ(columns.size(), 25u + 77u);
    }
    EXPECT_EQ(lines[0][0], "s");
    EXPECT_EQ(lines[0][3], "Reach the seat.");
    EXPECT_EQ(lines[0][20], "FS_first_any");
    EXPECT_EQ(lines[3][25 + 7], "U") << "grid 2, row 3, column 0";
    EXPECT_EQ(lines[2][25 + 7], "");
}

TEST_F(StadiumSourcesTest, ASetUpIsItsTagAnd49Seats) {
    const auto outcome = Make("191001.SAV.txt", "# one walker\n. . . . . . .\n. . . . . . .\n"
                                                ". . . . . . .\n1 . . . . . 9\n. . . . . . .\n"
                                                ". . . . . . .\n. . . . . . 12\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<uint8_t> bytes = Out("191001.SAV");
    // Behind the first four bytes lie a 4-byte tag and 49 shorts: 4 + 98 = 102. The source has no
    // tag line, yet the tag must read 100010.
    ASSERT_EQ(bytes.size(), 4u + 102u);
    EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24, 100010);
    // Seats are stored row by row, so (row, column) is short row * 7 + column: (3, 0) is 21, (3,
    // 6) is 27 and (6, 6) is 48. A "." seat is stored as -1.
    EXPECT_EQ(Short(bytes, 8 + 2 * 21), 1);
    EXPECT_EQ(Short(bytes, 8 + 2 * 27), 9);
    EXPECT_EQ(Short(bytes, 8 + 2 * 48), 12);
    EXPECT_EQ(Short(bytes, 8), -1);
}

// A problem whose hints would show nothing stops the build at the line that says so: a mark
// that is no tint, a machine that is none, a hinted seat left untinted, no machine to flash, marks
// that change no seat's tint, hints left out.
TEST_F(StadiumSourcesTest, HintsThatShowNothingStopTheBuildAtTheirLine) {
    const std::string values =
        "problems\nvalues s | 100 | a | Reach the seat. | 0 | 0 | 0 | A | 8 "
        "| y | n | n | n | n | n | 1 | 1 | S | 0 |  | FS_first_any |  |  |  | \n";
    // Grids 1, 4 and 5 with row 3 as given; the grid lines stand at lines 3, 11 and 19.
    const auto problem = [&](const char *start, const char *machines, const char *marks) {
        std::string text = values;
        for (const auto &[grid, row3] : {std::pair{1, start}, {4, machines}, {5, marks}}) {
            text += "grid " + std::to_string(grid) + "\n";
            for (int row = 0; row < 7; ++row) {
                text += row == 3 ? std::string(row3) + "\n" : ". . . . . . .\n";
            }
        }
        return text;
    };
    // The same frame with a mark that changes a tint (B to A at column 0) is accepted, so the
    // refusals below come from the hints alone. Its name must not recur there, as ExpectRefused
    // wants no output under the names it is given.
    ASSERT_EQ(
        Make("100000.TEX.txt", problem("B . . . . . Y", "U . . . . . .", "A . . . . . Y")).status,
        0);
    // The c_str() pointers belong to temporary strings that live until this whole call ends.
    // Moving the list into a variable of its own would leave them dangling.
    ExpectRefused({
        {"100002.TEX.txt", problem(". . . . . . .", "U . . . . . .", "G . . . . . .").c_str(),
         ":23: the hint mark \"G\" of seat (row 3, column 0) tints nothing"},
        {"100004.TEX.txt", problem(". . . . . . .", "D . . . . . .", "A . . . . . .").c_str(),
         ":15: \"D\" at seat (row 3, column 0) is no machine letter"},
        {"100006.TEX.txt", problem(". . . . . . .", ". U . . . . .", "A . . . . . .").c_str(),
         ":23: the hint mark of seat (row 3, column 1) tints nothing"},
        {"100008.TEX.txt", problem(". . . . . . .", ". . . . . . .", "A . . . . . .").c_str(),
         ":11: the hints name no machine"},
        {"100010.TEX.txt", problem("B . . . . . Y", "U . . . . . .", "B . . . . . Y").c_str(),
         ":19: the hint marks tint nothing the start's marks"},
        {"100014.TEX.txt", values.c_str(), ":2: a problem needs its hints"},
    });
}

// Each text is a part of the message only. The row with "x" has all 14 fields, so it is the bad
// value that is reported and not the count.
TEST_F(StadiumSourcesTest, BrokenSourcesNameTheirFaultAndWriteNothing) {
    ExpectRefused({
        {"2.TEX.txt", "rules\n1 100 -5\n", ":2:"},
        {"3.TEX.txt", "rules\n1 100 -5 -5 -5 -5 -5 -5 -5 x 100 3 1001 90\n", "\"x\""},
        {"4.TEX.txt", "problems\nvalues a | b\n", "25 columns"},
        {"5.SAV.txt", ". . .\n", "seven rows"},
        {"6.SAV.txt", "tag 100010\n. . . . . . .\n", "seven rows"},
    });
}

} // namespace
