/*
 * Tests the scanner that reads tokens, lines, typed values and bracketed sections from a text
 * buffer it does not own. The calls take a position by reference and move it on, so repeated calls
 * walk through the text. Searches take an occurrence number, counted from 1, and a flag for
 * matching case. Removing and replacing change the source buffer itself, and SetSource or a scoped
 * saver points the scanner at another buffer.
 */
#include "text/CTextScanner.h"

#include "framework/media/ResourceTypes.h"
#include "tests/text/TextTestSupport.h"
#include "text/CTextScannerTextSaver.h"

#include <gtest/gtest.h>

using texttest::Text;

namespace {

TEST(CTextScannerTest, TokensFollowTheAcceptEndRules) {
    CTextBuffer source("12 34");
    // With 255 as the separator, blanks and commas both divide tokens, and a run of them counts as
    // one.
    CTextScanner scanner(&source, nullptr, 0);
    int32_t at = 0;
    CTextBuffer token;
    EXPECT_EQ(scanner.ReadToken(at, token, 255, 1, 0), 1);
    EXPECT_EQ(Text(token), "12");
    EXPECT_EQ(scanner.ReadToken(at, token, 255, 1, 0), 1);
    EXPECT_EQ(Text(token), "34");
    // The failed read may move at, so the second try at the end starts from a copy. The last
    // argument decides there: 0 fails, 1 accepts an empty token.
    int32_t again = at;
    EXPECT_EQ(scanner.ReadToken(at, token, 255, 1, 0), 0);
    EXPECT_EQ(scanner.ReadToken(again, token, 255, 1, 1), 1);
    EXPECT_EQ(Text(token), "");

    CTextBuffer tabs("a\tb\tc\td");
    scanner.SetSource(&tabs);
    at = 0;
    // Asks for the third token from here. The position ends at 6, on the d, past the tab that
    // closed the c.
    EXPECT_EQ(scanner.ReadToken(at, token, '\t', 3, 0), 1);
    EXPECT_EQ(Text(token), "c");
    EXPECT_EQ(at, 6);

    CTextBuffer noTab("x\r\n");
    scanner.SetSource(&noTab);
    at = 0;
    // The line end is left out of the token although the separator is a tab.
    EXPECT_EQ(scanner.ReadToken(at, token, '\t', 1, 0), 1);
    EXPECT_EQ(Text(token), "x");

    CTextBuffer lines("a\r\nb");
    scanner.SetSource(&lines);
    at = 0;
    EXPECT_EQ(scanner.ReadLine(at, token, 1, 0), 1);
    EXPECT_EQ(Text(token), "a");
    // CR and LF are passed as one line end, from 1 to 3.
    EXPECT_EQ(at, 3);
    EXPECT_EQ(scanner.ReadLine(at, token, 1, 0), 1);
    EXPECT_EQ(Text(token), "b");
    EXPECT_EQ(scanner.ReadLine(at, token, 1, 0), 0);
    int32_t length = 0;
    EXPECT_EQ(scanner.MeasureLine(0, length, 1, 0), 1);
    EXPECT_EQ(length, 1);
}

TEST(CTextScannerTest, TypedReadsConvertEachToken) {
    CTextBuffer source(" -7, 65000,x9 2.5 q,70000 -1");
    CTextScanner scanner(&source, nullptr, 0);
    int32_t at = 0;
    int16_t s = 1;
    uint16_t us = 1;
    int32_t l = 1;
    double d = 0;
    char c = 0;
    uint32_t ul = 0;
    int16_t wrapped = 0;
    EXPECT_EQ(scanner.ReadShort(at, s, 255, 1, 0), 1);
    EXPECT_EQ(scanner.ReadUShort(at, us, 255, 1, 0), 1);
    EXPECT_EQ(scanner.ReadLong(at, l, 255, 1, 0), 1);
    EXPECT_EQ(scanner.ReadDouble(at, d, 255, 1, 0), 1);
    EXPECT_EQ(scanner.ReadChar(at, c, 255, 1, 0), 1);
    EXPECT_EQ(scanner.ReadShort(at, wrapped, 255, 1, 0), 1);
    EXPECT_EQ(scanner.ReadULong(at, ul, 255, 1, 0), 1);
    EXPECT_EQ(s, -7);
    EXPECT_EQ(us, 65000);
    EXPECT_EQ(l, 0); // "x9" does not start with a number
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_EQ(c, 'q');
    // The value is cut to 16 bits, not limited to the largest short: 70000 - 65536 = 4464.
    EXPECT_EQ(wrapped, static_cast<int16_t>(70000));
    EXPECT_EQ(ul, 0xFFFFFFFFu);
    XString text;
    EXPECT_EQ(scanner.ReadString(at, text, 255, 1, 0), 0);
    EXPECT_EQ(text, XString(""));
}

TEST(CTextScannerTest, SearchesFindEveryOccurrence) {
    CTextBuffer source("aaab ababab ABAB");
    CTextScanner scanner(&source, nullptr, 0);
    int32_t at = 0;
    // The first try at 0 fails on its third character, and the match at 1 overlaps it, so the
    // search may step on by only one character.
    EXPECT_EQ(scanner.FindText(at, CTextBuffer("aab"), 1, 1), 1);
    EXPECT_EQ(at, 1);
    at = 5;
    EXPECT_EQ(scanner.FindText(at, CTextBuffer("ab"), 2, 1), 1);
    EXPECT_EQ(at, 7);
    at = 0;
    EXPECT_EQ(scanner.FindText(at, CTextBuffer("ab"), 0, 1), 0);
    EXPECT_EQ(at, 0);
    EXPECT_EQ(scanner.FindText(at, CTextBuffer("zz"), 1, 1), 0);
    EXPECT_EQ(at, 0);
    at = 12;
    EXPECT_EQ(scanner.FindChar(at, 'b', 2, 0), 1);
    EXPECT_EQ(at, 15);
    EXPECT_EQ(scanner.CountText(CTextBuffer("ab"), 1), 4);
    EXPECT_EQ(scanner.CountText(CTextBuffer("ab"), 0), 6);
    // Start 5 and length 3 cover "aba", which holds one whole match; a negative start counts
    // nothing.
    EXPECT_EQ(scanner.CountText(CTextBuffer("ab"), 5, 3, 1), 1);
    EXPECT_EQ(scanner.CountText(CTextBuffer("ab"), -1, 3, 1), 0);
    EXPECT_EQ(scanner.CountChar('A', 0), 8);

    at = 4;
    EXPECT_EQ(scanner.FindDelimiter(at, -1), 1);
    EXPECT_EQ(at, 4); // on a delimiter already
    at = 2;
    // Unlike FindText, a failed delimiter search moves the position, here to the first character
    // and below to the last, 15.
    EXPECT_EQ(scanner.FindDelimiter(at, -1), 0);
    EXPECT_EQ(at, 0);
    at = 13;
    EXPECT_EQ(scanner.FindDelimiter(at, 1), 0);
    EXPECT_EQ(at, 15);

    CTextBuffer empty;
    scanner.SetSource(&empty);
    EXPECT_EQ(scanner.CountLines(), 0);
    CTextBuffer one("x");
    {
        // Puts another source in place for this block and brings the earlier one back when it is
        // destroyed.
        CTextScannerTextSaver saver(&scanner, &one);
        EXPECT_EQ(scanner.CountLines(), 1);
    }
    EXPECT_EQ(scanner.GetSource(), &empty);
}

TEST(CTextScannerTest, SectionsNestAndRemoveTheirParts) {
    CTextBuffer source("<<a<<b>>c>>");
    CTextScanner scanner(&source, nullptr, 0);
    CTextBuffer out;
    int32_t at = 0;
    // The last argument makes inner sections count: with 1 the section runs to the outer close,
    // with 0 it stops at the first close and gives "a<<b".
    EXPECT_EQ(scanner.ReadSection(at, "<<", ">>", out, 1, 0, 0, 1), 1);
    EXPECT_EQ(Text(out), "a<<b>>c");
    EXPECT_EQ(at, 11);
    at = 0;
    EXPECT_EQ(scanner.ReadSection(at, "<<", ">>", out, 1, 0, 0, 0), 1);
    EXPECT_EQ(Text(out), "a<<b");

    CTextBuffer two("x<<y>>z");
    scanner.SetSource(&two);
    at = 0;
    // The third argument from the end is 0 and keeps the brackets; the next is 1 and removes the
    // text between them.
    EXPECT_EQ(scanner.ReadSection(at, "<<", ">>", out, 1, 0, 1, 0), 1);
    EXPECT_EQ(Text(two), "x<<>>z");
    at = 0;
    // In "x<<>>z" the section runs from the first < to the first >, so its text is the second <.
    // Removing just the two brackets leaves "x<>z".
    EXPECT_EQ(scanner.ReadSection(at, '<', '>', out, 1, 1, 0, 0), 1);
    EXPECT_EQ(Text(out), "<");
    EXPECT_EQ(Text(two), "x<>z");
    at = 0;
    EXPECT_EQ(scanner.ReadSection(at, "<<", ">>", out, 1, 0, 0, 1), 0);

    CTextBuffer many("[1][2][3]");
    scanner.SetSource(&many);
    at = 0;
    int32_t length = 0;
    // Takes out the second section with its brackets; the position is where it began.
    EXPECT_EQ(scanner.FindSection(at, '[', ']', length, 2, 1, 1, 0), 1);
    EXPECT_EQ(Text(many), "[1][3]");
    EXPECT_EQ(at, 3);
}

TEST(CTextScannerTest, ReplaceAllEnds) {
    CTextBuffer source("aXa");
    CTextScanner scanner(&source, nullptr, 0);
    int32_t at = 0;
    // The new text contains the old one, so it must not be searched again, or the replacing would
    // not end.
    EXPECT_EQ(scanner.ReplaceAll(at, CTextBuffer("a"), CTextBuffer("aa"), 1, 1), 2);
    EXPECT_EQ(Text(source), "aaXaa");

    CTextBuffer slashes("a\\\\\\\\b\\\\c");
    scanner.SetSource(&slashes);
    at = 0;
    // Four backslashes shrink to one, not two, so pairs that form from replaced text are replaced
    // as well.
    scanner.ReplaceAll(at, CTextBuffer("\\\\"), CTextBuffer("\\"), 1, 1);
    EXPECT_EQ(Text(slashes), "a\\b\\c");

    CTextBuffer words("one two one");
    scanner.SetSource(&words);
    at = 0;
    EXPECT_EQ(scanner.DeleteAll(at, CTextBuffer("ONE"), 1, 0), 2);
    EXPECT_EQ(Text(words), " two ");
}

class CTextScannerResourceTest : public texttest::ArchiveFixture {};

TEST_F(CTextScannerResourceTest, EmbedSectionsTurnEscapesAndLoadResources) {
    orb::OrbArchiveWriter writer;
    writer.Add(kTextType, 77, std::string_view("from the archive<<none>>"));
    Open(writer);

    CTextBuffer source("{ line\\rnext } { ResID:77 } ");
    CTextScanner scanner(&source, nullptr, 0);
    int32_t at = 0;
    CTextBuffer out;
    // Blanks just inside the braces are dropped and the written \r becomes a real return.
    EXPECT_EQ(scanner.ReadEmbedSection(at, out, nullptr), 1);
    EXPECT_EQ(Text(out), "line\rnext");
    EXPECT_EQ(scanner.ReadEmbedSection(at, out, nullptr), 1);
    EXPECT_EQ(Text(out), "from the archive");
    // With no section left the call returns 0 and out keeps its earlier text, so callers must
    // check the result.
    EXPECT_EQ(scanner.ReadEmbedSection(at, out, nullptr), 0);
    EXPECT_EQ(Text(out), "from the archive");
}

} // namespace
