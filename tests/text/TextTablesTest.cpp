/*
 * Checks two readers of tab-separated text resources: LookupTable, which is searched as loaded,
 * and SpreadSheet, which can also be resized and sorted. Before each test the fixture writes four
 * small texts to an archive and puts it in the fetcher chain, so that the constructors can load
 * them by number. A cell's position is its column, then its row. Row numbers for the same text can
 * differ between the two, because the sheet keeps lines that the table drops.
 */
#include "text/LookupTable.h"
#include "text/SpreadSheet.h"

#include "framework/media/ResourceTypes.h"
#include "tests/text/TextTestSupport.h"

#include <gtest/gtest.h>

using texttest::Text;

namespace {

constexpr int32_t kWords = 500100;
constexpr int32_t kPairs = 500101;
constexpr int32_t kWide = 500102;
constexpr int32_t kNoBreak = 500103;

class TextTablesTest : public texttest::ArchiveFixture {
protected:
    void SetUp() override {
        orb::OrbArchiveWriter writer;
        // Sorted by column 0 in the case-blind order; empty lines and a leading tab on a line
        // make no rows.
        writer.Add(kTextType, kWords,
                   std::string_view("and\t1\r\n"
                                    "ant\t2\r\n"
                                    "\r\n"
                                    "apple\t3\r\n"
                                    "banana\t4\r\n"
                                    "banana\t5\r\n"
                                    "cherry\t6\r\n"
                                    "don't\t7\textra\r\n"
                                    "\tzebra\t8\r\n"));
        // Deliberately unsorted, with each value twice in its column, so that the sorts have ties
        // to settle.
        writer.Add(kTextType, kPairs, std::string_view("b\t2\r\na\t2\r\nb\t1\r\na\t1\r\n"));
        writer.Add(kTextType, kWide, std::string_view("a\tb\r\nc\td\te\r\nf\t\tg\t\r\n"));
        writer.Add(kTextType, kNoBreak, std::string_view("a\tb\r\nc\td"));
        Open(writer);
    }
};

TEST_F(TextTablesTest, LookupTableParsesRowsAndCells) {
    LookupTable table(kWords, '\t');
    EXPECT_EQ(table.GetRowCount(), 8);
    // One more than the three cells of the widest row, the one with "extra".
    EXPECT_EQ(table.GetColumnSlots(), 4);
    EXPECT_EQ(table.GetColumnCount(0, '\t'), 2);
    CTextBuffer cell;
    EXPECT_EQ(table.GetCell(1, 2, cell), 1);
    EXPECT_EQ(Text(cell), "3");
    EXPECT_EQ(table.GetCell(2, 6, cell), 1);
    EXPECT_EQ(Text(cell), "extra");
    // The call succeeds and empties the buffer, which still held "extra" from the call before.
    EXPECT_EQ(table.GetCell(2, 0, cell), 1); // one beyond the row's last column
    EXPECT_EQ(Text(cell), "");
    EXPECT_EQ(table.GetCell(3, 0, cell), 0); // two beyond
    EXPECT_EQ(Text(cell), "");
    // The leading tab is skipped, so "zebra" is in column 0 and not column 1.
    EXPECT_EQ(table.GetCell(0, 7, cell), 1);
    EXPECT_EQ(Text(cell), "zebra");
}

TEST_F(TextTablesTest, LookupTableFindsTheFirstMatchingRow) {
    LookupTable table(kWords, '\t');
    struct Case {
        const char *key;
        int32_t column, prefix, exact;
        XPoint expected;
    };
    // With prefix 2 the whole cell must match; with 1 the shorter of key and cell decides, so both
    // "ban" and "bananas" find "banana". Setting exact to 1 makes case count, but apostrophes are
    // ignored either way. Of the two "banana" rows, 3 and 4, the first is the answer.
    const Case cases[] = {
        {"banana", 0, 2, 0, {0, 3}},        {"BANANA", 0, 2, 0, {0, 3}},
        {"BANANA", 0, 2, 1, kNotFoundCell}, {"dont", 0, 2, 0, {0, 6}},
        {"do'n't", 0, 2, 1, {0, 6}},        {"ban", 0, 1, 0, {0, 3}},
        {"bananas", 0, 1, 0, {0, 3}},       {"an", 0, 1, 0, {0, 0}},
        {"banan", 0, 2, 0, kNotFoundCell},  {"x", 3, 2, 0, kNotFoundCell},
        {"x", -1, 2, 0, kNotFoundCell},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        XPoint found;
        table.Find(found, CTextBuffer(c.key), c.column, c.prefix, c.exact);
        EXPECT_EQ(found, c.expected);
    }

    // In prefix mode an empty cell (one beyond a row's last column) matches every key.
    LookupTable wide(kWide, '\t');
    XPoint found;
    wide.Find(found, CTextBuffer("anything"), 2, 1, 0);
    EXPECT_EQ(found.y, 0);
}

TEST_F(TextTablesTest, MissingResourcesGiveTheMessageAsTheirText) {
    LookupTable table(999, '\t');
    EXPECT_EQ(table.GetRowCount(), 1);
    CTextBuffer cell;
    table.GetCell(0, 0, cell);
    EXPECT_EQ(Text(cell), "Couldn't find text resource #999");

    SpreadSheet sheet(999, '\t');
    EXPECT_EQ(sheet.GetSize(), XPoint(1, 1));
    EXPECT_EQ(Text(*sheet.GetCell(XPoint(0, 0))), "Couldn't find text resource #999");
}

TEST_F(TextTablesTest, SpreadSheetLoadsWidensAndResizes) {
    SpreadSheet wide(kWide, '\t');
    EXPECT_EQ(wide.GetSize(), XPoint(3, 3));
    // The first line has only two cells; its row is filled up to the width of the widest line.
    EXPECT_EQ(Text(*wide.GetCell(XPoint(2, 0))), "");
    EXPECT_EQ(Text(*wide.GetCell(XPoint(2, 1))), "e");
    EXPECT_EQ(Text(*wide.GetCell(XPoint(1, 2))), "");  // between two tabs
    EXPECT_EQ(Text(*wide.GetCell(XPoint(2, 2))), "g"); // the final tab makes no cell

    // The last line counts as a row even without a line break after it.
    SpreadSheet noBreak(kNoBreak, '\t');
    EXPECT_EQ(noBreak.GetSize(), XPoint(2, 2));
    EXPECT_EQ(Text(*noBreak.GetCell(XPoint(1, 1))), "d");

    EXPECT_EQ(wide.GetCell(XPoint(-1, 0)), nullptr);
    EXPECT_EQ(wide.SetCell(XPoint(3, 0), CTextBuffer("x")), 0);
    // Asking for the size the sheet already has answers 0, as a negative size does; only a real
    // change answers 1.
    EXPECT_EQ(wide.SetSize(XPoint(3, 3)), 0);
    EXPECT_EQ(wide.SetSize(XPoint(-1, 3)), 0);
    // Widens and cuts in one call: cells inside both the old and the new bounds keep their text.
    EXPECT_EQ(wide.SetSize(XPoint(4, 1)), 1);
    EXPECT_EQ(wide.GetSize(), XPoint(4, 1));
    EXPECT_EQ(Text(*wide.GetCell(XPoint(1, 0))), "b");
    EXPECT_EQ(wide.SetSize(XPoint(0, 0)), 1);
    EXPECT_EQ(wide.GetSize(), XPoint(0, 0));

    SpreadSheet blank(XPoint(2, 3));
    EXPECT_EQ(blank.GetSize(), XPoint(2, 3));
}

TEST_F(TextTablesTest, SpreadSheetSortsStablyAndSearches) {
    SpreadSheet pairs(kPairs, '\t');
    // Column 0 decides first and column 1 settles its ties, so b2 a2 b1 a1 becomes a1 a2 b1 b2.
    pairs.SortByTextColumns(1, 2, 0);
    const char *expected[4][2] = {{"a", "1"}, {"a", "2"}, {"b", "1"}, {"b", "2"}};
    for (int32_t r = 0; r < 4; ++r) {
        EXPECT_EQ(Text(*pairs.GetCell(XPoint(0, r))), expected[r][0]) << r;
        EXPECT_EQ(Text(*pairs.GetCell(XPoint(1, r))), expected[r][1]) << r;
    }
    // Starts from the order the previous sort left, a1 a2 b1 b2, which is what the ties keep.
    pairs.SortByNumber(1);
    EXPECT_EQ(Text(*pairs.GetCell(XPoint(0, 1))), "b"); // ties keep their order: a1 b1 a2 b2
    EXPECT_EQ(Text(*pairs.GetCell(XPoint(0, 2))), "a");

    SpreadSheet words(kWords, '\t');
    words.SortByText(0, 0);
    XPoint found;
    // The sheet keeps the empty line and the line that began with a tab as rows with an empty
    // first cell: they sort first, and in prefix mode an empty cell matches every key.
    words.Find(found, CTextBuffer("APPLE"), 0, 2, 0);
    EXPECT_EQ(found, XPoint(0, 4));
    // Rows 0 and 1 both have an empty first cell and so both match; the answer is row 1, so a
    // prefix search of a sheet need not give the first match.
    words.Find(found, CTextBuffer("an"), 0, 1, 0);
    EXPECT_EQ(found, XPoint(0, 1));
    words.Find(found, CTextBuffer("APPLE"), 0, 2, 1);
    EXPECT_EQ(found, kNotFoundCell);
    // Searches across row 8, the "don't" row after sorting, and finds "7" in column 1.
    words.FindInRow(found, CTextBuffer("7"), 8, 1);
    EXPECT_EQ(found, XPoint(1, 8));
    words.FindInColumn(found, CTextBuffer("CHERRY"), 0, 0);
    EXPECT_EQ(found, XPoint(0, 7));
    words.FindInColumn(found, CTextBuffer("cherry"), 5, 0);
    EXPECT_EQ(found, kNotFoundCell);
}

} // namespace
