/*
 * Runs the parser over short texts and checks the value read, where the position stopped and
 * whether XParserException came out. Parse serves the cases of a single read on a fresh parser and
 * turns the exception into an empty optional, so failures sit in the same tables as values. Tests
 * about position keep one parser and read from it repeatedly, since each read starts where the
 * last one ended. Passing another scanner to the parser changes what is skipped before a read. The
 * last test covers XTextHandle, the handle that carries the texts.
 */
#include "framework/core/XParser.h"

#include "framework/core/XParserException.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace {

XTextHandle Text(const std::string &text) {
    return XTextHandle(text.data(), static_cast<int32_t>(text.size()));
}

// The empty literal stands in for null data, which is right only as long as a string without data
// reports length 0.
std::string Str(const XString &s) {
    return std::string(s.GetData() != nullptr ? s.GetData() : "", s.GetLength());
}

// Runs `read` on a parser over `text`; the value, or nothing when it threw XParserException.
template <class Read> auto Parse(const std::string &text, Read read) {
    // The decltype below only names the result type and does not run `read`, so the text is
    // consumed once, inside the try.
    XParser parser(Text(text));
    using Value = decltype(read(parser));
    try {
        return std::optional<Value>(read(parser));
    } catch (const XParserException &) {
        return std::optional<Value>();
    }
}

TEST(XParserTest, Integers) {
    struct Case {
        const char *text;
        std::optional<int32_t> value;
    };
    // Blanks may stand before the number and between sign and digits. One step past either limit
    // fails instead of wrapping. "0x10" gives 0 because reading stops at the x, just as "12abc"
    // stops at the a.
    const Case longs[] = {
        {"  -42 ", -42},
        {"- 42", -42},
        {"+7", 7},
        {"x", std::nullopt},
        {"2147483647", INT_MAX},
        {"2147483648", std::nullopt},
        {"-2147483648", INT_MIN},
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"0x10", 0},
        {"12abc", 12},
    };
    for (const Case &c : longs) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse(c.text, [](XParser &p) { return p.ReadLong(); }), c.value);
    }
    const Case shorts[] = {
        {"32767", 32767}, {"32768", std::nullopt}, {"-32768", -32768}, {"-32769", std::nullopt}};
    for (const Case &c : shorts) {
        SCOPED_TRACE(c.text);
        // Widened to int32_t so the result has the same optional type as the table's expected
        // values.
        auto value = Parse(c.text, [](XParser &p) { return int32_t{p.ReadShort()}; });
        EXPECT_EQ(value, c.value);
    }
}

// The word is matched in any case and takes its sign into account: minus gives the smallest value
// of the type read, otherwise the largest. Plain numbers still work, and 40000 fails as a short
// rather than becoming 32767.
TEST(XParserTest, InfinityStandsForTheExtremes) {
    auto readLong = [](XParser &p) { return p.GetIntegerParser().ReadLongOrInf(); };
    auto readShort = [](XParser &p) { return int32_t{p.GetIntegerParser().ReadShortOrInf()}; };
    EXPECT_EQ(Parse("-inf", readLong), INT_MIN);
    EXPECT_EQ(Parse(" INF", readLong), INT_MAX);
    EXPECT_EQ(Parse("+ Inf", readShort), 32767);
    EXPECT_EQ(Parse("-INF", readShort), -32768);
    EXPECT_EQ(Parse("-12", readLong), -12);
    EXPECT_EQ(Parse("40000", readShort), std::nullopt);
    EXPECT_EQ(Parse("in", readLong), std::nullopt);
}

TEST(XParserTest, NumberEndsAtTheFirstNonDigit) {
    XParser parser(Text("12,34"));
    EXPECT_EQ(parser.ReadLong(), 12);
    // ReadLong left the comma unread. MatchChar consumes it, otherwise the next ReadLong would
    // fail on it.
    EXPECT_TRUE(parser.MatchChar(','));
    EXPECT_EQ(parser.ReadLong(), 34);
    EXPECT_TRUE(parser.AtEnd());
}

TEST(XParserTest, Tokens) {
    XParser parser(Text("  abc12,def"));
    EXPECT_EQ(Str(parser.ReadToken(XAlphaNumFilter())), "abc12");
    EXPECT_EQ(parser.GetScanner().Peek(), ',');
    // The comma is refused at once, so the token would have no characters, and that is an error
    // rather than an empty result.
    EXPECT_THROW(parser.ReadToken(XAlphaNumFilter()), XParserException) << "empty token";
    EXPECT_EQ(parser.GetScanner().Peek(), ',') << "an error leaves the position";
    parser.ReadChar();
    EXPECT_EQ(Str(parser.ReadToken(XAlphaFilter())), "def") << "ends at the end of the text";

    XParser words(Text("Hello, World!\tnext"));
    // This filter lists the characters that end a token, so punctuation stays in it: "Hello,"
    // keeps its comma.
    const XCharsFilter untilBlank(XString(" \t\r\n"));
    EXPECT_EQ(Str(words.ReadToken(untilBlank, true)), "hello,");
    EXPECT_EQ(Str(words.ReadToken(untilBlank)), "World!");
    EXPECT_EQ(Str(words.ReadToken(untilBlank)), "next");
    EXPECT_TRUE(words.AtEnd());
    EXPECT_THROW(words.ReadToken(untilBlank), XParserException);
}

TEST(XParserTest, CharactersBooleansAndKeywords) {
    EXPECT_EQ(Parse("TRUE", [](XParser &p) { return p.ReadBool(); }), true);
    EXPECT_EQ(Parse(" False", [](XParser &p) { return p.ReadBool(); }), false);
    EXPECT_EQ(Parse("yes", [](XParser &p) { return p.ReadBool(); }), std::nullopt);

    XParser parser(Text(" \t\r\n  "));
    // AtEnd skips blanks before it looks, so a text of nothing but blanks is already at its end.
    EXPECT_TRUE(parser.AtEnd());
    EXPECT_THROW(parser.ReadChar(), XParserException);

    XParser keys(Text(" Begin X end"));
    // A failed match must not move the position, or the match on the next line could not succeed
    // from the same place.
    EXPECT_FALSE(keys.MatchString(XString("BEGIN")));
    EXPECT_TRUE(keys.MatchString(XString("BEGIN"), true));
    EXPECT_FALSE(keys.MatchChar('x'));
    EXPECT_TRUE(keys.MatchChar('x', true));
    EXPECT_FALSE(keys.MatchString(XString("end of it"))) << "longer than what is left";
    EXPECT_EQ(keys.ReadChar(true), 'e');
}

TEST(XParserTest, DelimitedStrings) {
    XParser parser(Text("|ab c|x"));
    EXPECT_EQ(Str(parser.ReadDelimited('|')), "ab c");
    EXPECT_EQ(parser.GetScanner().Peek(), 'x');
    // Both delimiters are required: this text lacks the closing one, the next lacks the opening
    // one.
    EXPECT_EQ(Parse("|abc", [](XParser &p) { return Str(p.ReadDelimited('|')); }), std::nullopt);
    EXPECT_EQ(Parse("abc|", [](XParser &p) { return Str(p.ReadDelimited('|')); }), std::nullopt);
    EXPECT_EQ(Parse(" \"A B\"", [](XParser &p) { return Str(p.ReadDelimited('"', true)); }), "a b");
    EXPECT_EQ(Parse("||", [](XParser &p) { return Str(p.ReadDelimited('|')); }), "");
}

TEST(XParserTest, SkipsToCharactersAndStrings) {
    XParser parser(Text("junk ; more [Section] 5"));
    parser.SkipTo(';');
    // SkipTo consumes the character it finds, so the blank behind the semicolon is next.
    EXPECT_EQ(parser.GetScanner().Peek(), ' ');
    parser.SkipToString(XString("[section]"), true);
    EXPECT_EQ(parser.ReadLong(), 5);
    EXPECT_THROW(parser.SkipTo(';'), XParserException);

    XParser missing(Text("no marker here"));
    EXPECT_THROW(missing.SkipToString(XString("END")), XParserException);
}

TEST(XParserTest, CommentScannerSkipsBlockAndLineComments) {
    // The carriage return ends the line comment, so 7 is read. The unclosed block comment runs to
    // the end of the text, which leaves the parser at its end.
    XParser parser(new XCScanner(Text("/* a */ // b\r7 /* unclosed")));
    EXPECT_EQ(parser.ReadLong(), 7);
    EXPECT_TRUE(parser.AtEnd());

    XParser slash(new XCScanner(Text(" /x")));
    EXPECT_EQ(slash.ReadChar(), '/') << "a lone slash stops the skipping";

    XParser unixLines(new XCScanner(Text("// first\n8")));
    EXPECT_EQ(unixLines.ReadLong(), 8) << "a bare line feed ends a line comment too";

    XParser plain(Text("/* a */ 7"));
    EXPECT_EQ(plain.ReadChar(), '/') << "the plain scanner knows no comments";
}

TEST(XParserTest, ErrorsCarryTheLineNumber) {
    struct Case {
        const char *text;
        int32_t line;
    };
    const Case cases[] = {
        {"x", 0}, {"1\r\n2\r\nx", 2}, {"1\n2\nx", 2}, {"1\r\r\nx", 2}, {"1\r\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        XParser parser(Text(c.text));
        try {
            // Only the exception ends this loop; every text runs into a letter or its end.
            while (true) {
                parser.ReadLong();
            }
        } catch (const XParserException &e) {
            EXPECT_EQ(e.GetLineNumber(), c.line);
            EXPECT_TRUE(e.IsKindOf(&XParserException::classRecord));
        }
    }
}

TEST(XParserTest, ScannerBlankTableUsesTheSubclassRule) {
    struct CommaBlank : XScanner {
        using XScanner::XScanner;
        // A virtual call made in XScanner's constructor would not reach this override, so the rule
        // has to be asked after construction for the commas to be skipped.
        bool IsSpace(unsigned char c) const override { return c == ',' || XScanner::IsSpace(c); }
    };
    XParser parser(new CommaBlank(Text(",, 3 ,4")));
    EXPECT_EQ(parser.ReadLong(), 3);
    EXPECT_EQ(parser.ReadLong(), 4);
}

TEST(XTextHandleTest, AppendGrowsByDoublingAndSubstringsClip) {
    XTextHandle text("abc");
    EXPECT_EQ(text.GetLength(), 3);
    text.Append("de");
    EXPECT_EQ(text.GetLength(), 5);
    XMemHandle block = text.ToMemHandle();
    EXPECT_EQ(block.GetSize(), 5) << "cut to the text";
    text.Append("f");
    // The block was cut to 5 bytes, so the sixth character forces it to grow to 10.
    EXPECT_EQ(block.GetSize(), 10) << "doubled, seen through the shared block";
    EXPECT_EQ(Str(text.Substring(3, 100)), "def");
    EXPECT_EQ(Str(text.Substring(6, 1)), "");
    EXPECT_EQ(text.GetChar(5), 'f');
    // The index just past the text gives 0 instead of the unused bytes of the block.
    EXPECT_EQ(text.GetChar(6), 0);

    const XTextHandle shared(block);
    EXPECT_EQ(shared.GetLength(), 10) << "a handle's text is its whole block";
    text.Append(nullptr, 0);
    EXPECT_EQ(text.GetLength(), 6);
}

} // namespace
