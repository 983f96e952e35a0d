/*
 * Tests a length-counted byte string, from its buffer growth and failure handling to editing,
 * comparison and searching, and then the free functions that split and convert it. The capacity
 * tests watch the buffer address and capacity to tell when an operation reallocates, keeps or
 * frees memory. The allocation tests replace the string's realloc function through
 * SetXStringRealloc, and their fixture puts the normal one back. Many of the rest run over tables
 * whose rows each start from a fresh string, so no row depends on another.
 */
#include "framework/core/XString.h"
#include "framework/core/FourCharCode.h"
#include "tests/support/SelfAssign.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t npos = XString::npos;

// Copies by length instead of stopping at a terminator, so zero bytes inside the string take part
// in comparisons.
std::string Text(const XString &s) {
    return std::string(s.CStr(), s.GetLength());
}

// ---- capacity steps and the growth rule ---------------------------------------------------

TEST(XStringCapacity, DefaultStringOwnsNoBuffer) {
    XString s;
    // GetData shows the raw buffer, which is null here, while CStr still answers a readable empty
    // text.
    EXPECT_EQ(s.GetData(), nullptr);
    EXPECT_STREQ(s.CStr(), "");
    EXPECT_EQ(s.GetLength(), 0u);
    s = "";
    EXPECT_EQ(s.GetData(), nullptr) << "assigning nothing must not allocate";
    s.Append("", npos);
    s.Erase(0, npos);
    EXPECT_EQ(s.GetData(), nullptr);
}

TEST(XStringCapacity, AppendsGrowInThirtyTwoByteSteps) {
    XString s;
    s += 'a';
    // Each 32-byte step includes the terminator, so the first holds 31 characters. The 32nd needs
    // 33 bytes and moves to 64, and 72 characters need 73 bytes and move to 96, giving capacities
    // 63 and 95.
    EXPECT_EQ(s.GetCapacity(), 31u);
    const char *buffer = s.GetData();
    for (int i = 1; i < 31; ++i) {
        s += 'a';
    }
    EXPECT_EQ(s.GetLength(), 31u);
    EXPECT_EQ(s.GetCapacity(), 31u);
    EXPECT_EQ(s.GetData(), buffer) << "31 characters fit without reallocating";
    s += 'b';
    EXPECT_EQ(s.GetCapacity(), 63u);
    EXPECT_EQ(s.GetLength(), 32u);
    EXPECT_EQ(s.GetData()[32], '\0');
    s.Append(40, 'c');
    EXPECT_EQ(s.GetCapacity(), 95u);
}

TEST(XStringCapacity, AssignmentsShrinkAndGiveBackBuffers) {
    XString s(90, 'x');
    EXPECT_EQ(s.GetCapacity(), 95u);
    // Assignment fits the buffer to the new text: 10 characters and the terminator need 11 bytes,
    // so the 96-byte buffer shrinks to one step of 32.
    s = "0123456789";
    EXPECT_EQ(s.GetCapacity(), 31u);
    EXPECT_EQ(Text(s), "0123456789");

    s = ""; // capacity 31: the buffer stays, emptied
    ASSERT_NE(s.GetData(), nullptr);
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetData()[0], '\0');

    XString big(40, 'y');
    EXPECT_EQ(big.GetCapacity(), 63u);
    big = "";
    EXPECT_EQ(big.GetData(), nullptr) << "an empty assignment frees a buffer of 64 bytes or more";
    EXPECT_EQ(big.GetCapacity(), 0u);
}

TEST(XStringCapacity, ChangesOtherThanAssignmentNeverShrink) {
    XString s(100, 'z');
    const uint32_t capacity = s.GetCapacity();
    EXPECT_EQ(capacity, 127u);
    // Erasing everything keeps the 128-byte buffer, whereas assigning an empty text would free one
    // of this size.
    s.Erase(0, npos);
    EXPECT_NE(s.GetData(), nullptr);
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetData()[0], '\0');
    EXPECT_EQ(s.GetCapacity(), capacity);
    s.Append("abc");
    s.Replace(0, 3, "q");
    EXPECT_EQ(s.GetCapacity(), capacity);
    EXPECT_EQ(Text(s), "q");
}

TEST(XStringCapacity, CopiesAreDeepAndSizedToTheirContent) {
    XString a(100, 'k');
    a.Erase(3, npos);
    XString b(a);
    EXPECT_NE(a.GetData(), b.GetData());
    // The copy is sized from the 3 remaining characters, not from the source's capacity of 127.
    EXPECT_EQ(b.GetCapacity(), 31u);
    b[0] = 'm';
    EXPECT_EQ(Text(a), "kkk");
    EXPECT_EQ(Text(b), "mkk");
}

// Realloc stand-ins that refuse large or all requests.
void *RefuseAbove100(void *block, std::size_t bytes) {
    // Answering null without touching the block is how realloc itself fails, so the string's old
    // buffer stays valid.
    return bytes > 100 ? nullptr : std::realloc(block, bytes);
}
// Stepped requests are multiples of 32 and are refused, while an exact size such as 44 gets
// through.
void *RefuseSteppedSizes(void *block, std::size_t bytes) {
    return bytes % 32 == 0 ? nullptr : std::realloc(block, bytes);
}
void *RefuseAll(void *, std::size_t) {
    return nullptr;
}

// The replaced function affects all strings, so it must be reset even if a test stops early;
// TearDown runs in that case too.
class XStringAllocation : public ::testing::Test {
protected:
    void TearDown() override { SetXStringRealloc(nullptr); }
};

TEST_F(XStringAllocation, FallsBackToTheExactSize) {
    XString s("abc");
    SetXStringRealloc(RefuseSteppedSizes);
    s.Append(40, 'd');
    // 3 + 40 characters need 44 bytes. The stepped request for 64 is refused and the exact one
    // succeeds, leaving no spare room.
    EXPECT_EQ(s.GetCapacity(), 43u);
    EXPECT_EQ(s.GetLength(), 43u);
    EXPECT_EQ(s.GetData()[43], '\0');
    // The next growth tries the step again first.
    SetXStringRealloc(nullptr);
    s += 'e';
    EXPECT_EQ(s.GetCapacity(), 63u);
}

TEST_F(XStringAllocation, FailureThrowsAndKeepsTheString) {
    XString s("abcdef");
    const char *buffer = s.GetData();
    SetXStringRealloc(RefuseAbove100);
    // Even the smallest of these edits needs 157 bytes, so the stepped and the exact request both
    // fail. The unchanged address checked below shows that the old buffer was neither freed nor
    // moved.
    EXPECT_THROW(s.Append(200, 'x'), CMemoryException);
    EXPECT_THROW(s.Insert(2, std::string(150, 'y').c_str()), CMemoryException);
    EXPECT_THROW(s.ReplaceFill(1, 1, 300, 'z'), CMemoryException);
    EXPECT_EQ(Text(s), "abcdef");
    EXPECT_EQ(s.GetData(), buffer);
    SetXStringRealloc(RefuseAll);
    EXPECT_THROW(XString("fresh"), CMemoryException);
}

// ---- overflow -----------------------------------------------------------------------------

TEST(XStringOverflow, LengthsReachingTheLimitAreRefusedBeforeAnythingChanges) {
    XString s("ab");
    const char *buffer = s.GetData();
    EXPECT_THROW(s.Append(npos - 2, 'x'), CMemoryException); // 2 + 0xFFFFFFFD = npos
    // Here the sum wraps: 2 + 0xFFFFFFFE is 0 in 32 bits, as is 2 - 1 + npos in the next call. A
    // check of the wrapped sum alone would let both through.
    EXPECT_THROW(s.InsertFill(1, npos - 1, 'x'), CMemoryException);
    EXPECT_THROW(s.ReplaceFill(0, 1, npos, 'x'), CMemoryException);
    EXPECT_THROW(s.AssignFill(npos, 'x'), CMemoryException);
    EXPECT_THROW(XString(npos, 'x'), CMemoryException);
    EXPECT_THROW(s.SetLength(npos, 'x'), CMemoryException);
    EXPECT_EQ(Text(s), "ab");
    EXPECT_EQ(s.GetData(), buffer);

    try {
        s.Append(npos, 'x');
        FAIL() << "expected CMemoryException";
    } catch (const CException &e) {
        EXPECT_TRUE(e.IsKindOf(&CMemoryException::classRecord));
        // The message names npos - 1, one below the refused length.
        EXPECT_NE(std::string(e.what()).find("4294967294"), std::string::npos);
    }
}

// ---- editing ------------------------------------------------------------------------------

TEST(XStringEdit, AssignSubOfItselfCutsInPlace) {
    XString s("abcdefg");
    const char *buffer = s.GetData();
    // Source and target are the same string, so the kept part must be cut out within the buffer;
    // fitting the buffer first could destroy the text before it is read. A start past the end
    // leaves an empty string.
    s.AssignSub(s, 2, 3);
    EXPECT_EQ(Text(s), "cde");
    EXPECT_EQ(s.GetData(), buffer);
    s.AssignSub(s, 10, 3);
    EXPECT_EQ(Text(s), "");
}

TEST(XStringEdit, EditsClipPositionsAndCounts) {
    struct Case {
        const char *name;
        void (*edit)(XString &);
        const char *expected;
    };
    // Positions past the end are clipped to the length and counts to what remains, so Replace(99,
    // 5, "!") appends and Replace(2, 10, "XY") removes just "cd". The rows from "self append" on
    // read their text from the string being edited, which must work although the edit shifts or
    // reallocates those characters: inserting s.CStr() + 2 at 0 gives "cdabcd".
    const Case cases[] = {
        {"replace past end", [](XString &s) { s.Replace(2, 10, "XY"); }, "abXY"},
        {"replace shorter", [](XString &s) { s.Replace(1, 2, "Z"); }, "aZd"},
        {"replace longer", [](XString &s) { s.Replace(1, 1, "1234"); }, "a1234cd"},
        {"replace at end", [](XString &s) { s.Replace(99, 5, "!"); }, "abcd!"},
        {"replace by count", [](XString &s) { s.Replace(0, 1, "xyz", 2); }, "xybcd"},
        {"replace fill", [](XString &s) { s.ReplaceFill(1, 2, 3, '-'); }, "a---d"},
        {"replace sub", [](XString &s) { s.ReplaceSub(0, 2, XString("12345"), 3, 9); }, "45cd"},
        {"insert middle", [](XString &s) { s.Insert(2, "__"); }, "ab__cd"},
        {"insert past end", [](XString &s) { s.Insert(40, "!"); }, "abcd!"},
        {"insert fill", [](XString &s) { s.InsertFill(0, 2, '#'); }, "##abcd"},
        {"insert sub", [](XString &s) { s.InsertSub(1, XString("xyz"), 1, 1); }, "aybcd"},
        {"append sub", [](XString &s) { s.AppendSub(XString("xyz"), 1, npos); }, "abcdyz"},
        {"append count", [](XString &s) { s.Append("xyz", 1); }, "abcdx"},
        {"erase middle", [](XString &s) { s.Erase(1, 2); }, "ad"},
        {"erase tail", [](XString &s) { s.Erase(3); }, "abc"},
        {"erase past end", [](XString &s) { s.Erase(9, 1); }, "abcd"},
        {"pad", [](XString &s) { s.SetLength(6, '.'); }, "abcd.."},
        {"cut", [](XString &s) { s.SetLength(1, '.'); }, "a"},
        {"self append", [](XString &s) { s += s; }, "abcdabcd"},
        {"self insert", [](XString &s) { s.InsertSub(1, s, 0, npos); }, "aabcdbcd"},
        {"own chars", [](XString &s) { s.Insert(0, s.CStr() + 2); }, "cdabcd"},
        {"assign own tail", [](XString &s) { s.Assign(s.CStr() + 1); }, "bcd"},
        {"self assign", [](XString &s) { testsupport::AssignToItself(s); }, "abcd"},
    };
    for (const Case &c : cases) {
        XString s("abcd");
        c.edit(s);
        EXPECT_EQ(Text(s), c.expected) << c.name;
        // Text goes by length and would not notice a lost terminator, so it is checked separately.
        EXPECT_EQ(s.CStr()[s.GetLength()], '\0') << c.name;
    }
}

TEST(XStringEdit, HoldsZeroBytesAndCopiesWithoutTerminator) {
    // The explicit length is needed because a plain C string would end at the zero byte.
    XString s("a\0b", 3);
    EXPECT_EQ(s.GetLength(), 3u);
    EXPECT_EQ(s.GetAt(2), 'b');
    char out[8] = "#######";
    // Of the 10 bytes asked for, 2 remain after position 1. The third byte of out stays '#', which
    // shows that no terminator was written.
    EXPECT_EQ(s.Copy(out, 10, 1), 2u);
    EXPECT_EQ(std::memcmp(out, "\0b#", 3), 0);
    EXPECT_EQ(Text(s.Mid(1, 1)), std::string(1, '\0'));
    EXPECT_EQ(Text(s.Mid(5)), "");
}

TEST(XStringEdit, MovedFromStringIsEmpty) {
    XString a(40, 'q');
    const char *buffer = a.GetData();
    XString b(std::move(a));
    // The same address shows that the move took over the buffer instead of copying it. The emptied
    // string can still be assigned to, as the move back shows.
    EXPECT_EQ(b.GetData(), buffer);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetLength(), 0u);
    a = std::move(b);
    EXPECT_EQ(a.GetLength(), 40u);
}

// ---- comparison ---------------------------------------------------------------------------

TEST(XStringCompare, OrdersBytesAsUnsignedWithShorterFirst) {
    EXPECT_EQ(XString("abc").Compare("abcd"), -1);
    EXPECT_EQ(XString("abcd").Compare(XString("abc")), 1);
    EXPECT_GT(XString("b").Compare("abc"), 0);
    // Where char is signed, 0xE9 is negative and would sort before 'z'; compared as unsigned it
    // comes after.
    EXPECT_GT(XString("\xE9").Compare("z"), 0);
    EXPECT_EQ(XString("xxabc").Compare("abc", 2), 0);
    EXPECT_EQ(XString("xxabc").Compare(XString("abz"), 2, 2), 1) << "'abc' against 'ab'";
    // The text is compared with three copies of 'a': equal, then greater because of the 'b', then
    // smaller because it is too short.
    EXPECT_EQ(XString("aaa").Compare('a', 0, 3), 0);
    EXPECT_EQ(XString("aab").Compare('a', 0, 3), 1);
    EXPECT_EQ(XString("aa").Compare('a', 0, 3), -1);
    EXPECT_EQ(XString("").Compare(""), 0);
}

TEST(XStringCompare, CompareRepeatedWantsExactlyNCopiesFromStart) {
    struct Case {
        const char *text;
        char c;
        uint32_t start;
        uint32_t n;
        bool same;
    };
    // Everything from start to the end must be exactly n copies, so four spaces differ from three
    // just as two do. A start past the end leaves nothing, which equals zero copies, as with "ab"
    // from 9.
    const Case cases[] = {
        {"   ", ' ', 0, 3, true},   {"x   ", ' ', 1, 3, true}, {"  ", ' ', 0, 3, false},
        {"    ", ' ', 0, 3, false}, {" a ", ' ', 0, 3, false}, {"", ' ', 0, 0, true},
        {"a", ' ', 0, 0, false},    {"ab", 'b', 1, 1, true},   {"ab", 'b', 9, 0, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(XString(c.text).CompareRepeated(c.c, c.start, c.n) == 0, c.same)
            << '"' << c.text << "\" from " << c.start << " against " << c.n << " x '" << c.c << "'";
    }
}

TEST(XStringCompare, Operators) {
    const XString abc("abc");
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE("abc" == abc);
    EXPECT_TRUE(abc != "ABC");
    EXPECT_TRUE(XString("x") == 'x');
    EXPECT_TRUE('x' != abc);
    EXPECT_TRUE(XString("ab") < abc);
    EXPECT_TRUE(abc <= abc);
    EXPECT_TRUE(XString("b") > abc);
    EXPECT_TRUE(abc >= XString("ab"));
    EXPECT_EQ(Text(abc + "d" + 'e' + XString("f")), "abcdef");
    EXPECT_EQ(Text("<" + abc), "<abc");
    EXPECT_EQ(Text('<' + abc), "<abc");
}

// ---- searching ----------------------------------------------------------------------------

TEST(XStringSearch, FindAndReverseFind) {
    const XString s("abcdabcd");
    EXPECT_EQ(s.Find("cd", 0), 2u);
    EXPECT_EQ(s.Find("cd", 3), 6u);
    EXPECT_EQ(s.Find('a', 1), 4u);
    EXPECT_EQ(s.Find(XString("da"), 0), 3u);
    // The count cuts the pattern to "abc", so the 'x' takes no part.
    EXPECT_EQ(s.Find("abcx", 0, 3), 0u);
    // An empty pattern is found at 0 whatever the start, even past the end, unlike std::string,
    // which would answer the start itself here.
    EXPECT_EQ(s.Find("", 7), 0u);
    EXPECT_EQ(s.Find("", 100), 0u);
    EXPECT_EQ(XString("abcd").Find("cd", 5), npos);
    EXPECT_EQ(XString("abcd").Find("cde", 2), npos) << "pattern does not fit";
    EXPECT_EQ(XString().Find("a", 0), npos);
    EXPECT_EQ(XString("abab").ReverseFind("ab", npos), 2u);
    // The position is the last place where a match may begin, so the match at 2 is out of reach
    // and the one at 0 is found.
    EXPECT_EQ(XString("abab").ReverseFind("ab", 1), 0u);
    EXPECT_EQ(XString("abab").ReverseFind(XString("ba")), 1u);
    EXPECT_EQ(XString("ab").ReverseFind("abc"), npos);
    EXPECT_EQ(XString("ab").ReverseFind(""), 0u);
}

TEST(XStringSearch, CharacterSets) {
    const XString s("axbx");
    // A start past the end is clipped to the last character, and the search runs backwards from
    // there.
    EXPECT_EQ(s.FindLastOf("x", 100), 3u);
    EXPECT_EQ(s.FindLastOf("x", 2), 1u);
    EXPECT_EQ(s.FindLastOf("q"), npos);
    EXPECT_EQ(XString().FindLastOf("x", 100), npos);
    EXPECT_EQ(s.FindLastNotOf("x"), 2u);
    EXPECT_EQ(s.FindFirstOf("bx", 0), 1u);
    EXPECT_EQ(s.FindFirstOf(XString("b"), 0), 2u);
    EXPECT_EQ(s.FindFirstOf("x", 4), npos);
    EXPECT_EQ(s.FindFirstNotOf("ax", 0), 2u);
    EXPECT_EQ(s.FindFirstNotOf(XString("abx"), 0), npos);
    // An empty set answers 0, not npos, even though the search starts at 3.
    EXPECT_EQ(s.FindFirstOf("", 3), 0u);
    EXPECT_EQ(s.FindFirstOf("bx", 0, 1), 2u) << "the set is cut to its first character";
    EXPECT_EQ(XString("a\xE9").FindFirstOf("\xE9"), 1u);
}

// ---- free functions -----------------------------------------------------------------------

TEST(XStringFunctions, NextTokenTakesTokensOff) {
    struct Case {
        const char *input;
        const char *delimiters;
        const char *token;
        const char *rest;
    };
    // Delimiters before the token are skipped and the whole run after it is removed too, so "ab,
    // ,cd," leaves "cd,". Without delimiters the entire text is one token.
    const Case cases[] = {
        {"  ab,cd", " ,", "ab", "cd"}, {"ab", " ,", "ab", ""}, {"ab, ,cd,", " ,", "ab", "cd,"},
        {" ,, ", " ,", "", ""},        {"", " ,", "", ""},     {"a b", "", "a b", ""},
    };
    for (const Case &c : cases) {
        XString s(c.input);
        const XString token = NextToken(s, c.delimiters);
        EXPECT_EQ(Text(token), c.token) << c.input;
        EXPECT_EQ(Text(s), c.rest) << c.input;
    }

    XString line("one two  three");
    std::string joined;
    // The guard ends the loop after ten rounds in case NextToken stops shortening the line.
    for (int guard = 0; !line.IsEmpty() && guard < 10; ++guard) {
        joined += Text(NextToken(line, " ")) + "|";
    }
    EXPECT_EQ(joined, "one|two|three|");
}

TEST(XStringFunctions, SplittingAndCase) {
    EXPECT_EQ(Text(StringBefore("key=value=x", "=")), "key");
    EXPECT_EQ(Text(StringAfter("key=value=x", "=")), "value=x");
    // Without the separator both functions answer an empty string, not the whole text.
    EXPECT_EQ(Text(StringBefore("key", "=")), "");
    EXPECT_EQ(Text(StringAfter("key", "=")), "");
    EXPECT_EQ(Text(SkipLeading("  \tx y", " \t")), "x y");
    EXPECT_EQ(Text(SkipLeading("   ", " ")), "");
    // Bytes above the ASCII range keep their value in both directions.
    EXPECT_EQ(Text(ToUpper("Ab1z\xE9")), "AB1Z\xE9");
    EXPECT_EQ(Text(ToLower("Ab1Z\xC9")), "ab1z\xC9");
    EXPECT_EQ(Text(ReplaceChar("a/b/c", '/', '\\')), "a\\b\\c");
}

TEST(XStringFunctions, PascalStringsAndFourCharCodes) {
    // The first byte is the length, so the 'd' after the three counted characters must be ignored.
    const unsigned char pascal[] = {3, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(Text(FromPascalString(pascal)), "abc");

    const XString longText(300, 'p');
    unsigned char *first = ToPascalString(longText);
    // One length byte can express at most 255, so the 300 characters are cut and first[255] holds
    // the last one kept.
    EXPECT_EQ(first[0], 255);
    EXPECT_EQ(first[255], 'p');
    // Results live in eight buffers used in turn: the first call and these seven fill them, and
    // the next one overwrites the first. A caller has to use or copy a result before making eight
    // more calls.
    for (int i = 0; i < 7; ++i) {
        EXPECT_NE(ToPascalString("x"), first);
    }
    EXPECT_EQ(ToPascalString("hi"), first) << "the ninth call reuses the first buffer";
    EXPECT_EQ(first[0], 2);
    EXPECT_EQ(Text(FromPascalString(first)), "hi");

    EXPECT_EQ(TextToFourCharCode("PAL "), 0x50414C20u);
    // The first character goes into the highest byte. Characters after the fourth are ignored, and
    // places without one become 0, as with "ab" below.
    EXPECT_EQ(TextToFourCharCode("IMG#x"), 0x494D4723u);
    EXPECT_EQ(TextToFourCharCode("ab"), 0x61620000u);
}

TEST(XStringFunctions, FourCharCodesAndTheirText) {
    static_assert(MakeFourCharCode("IMG#") == 0x494D4723u);
    // The literal is split because a hex escape takes in all hex digits that follow, and 'a' and
    // 'b' are such digits. The result also shows that 0xFF is not sign-extended over the other
    // bytes.
    static_assert(MakeFourCharCode("\xFF"
                                   "\x01"
                                   "ab") == 0xFF016162u);
    struct Case {
        uint32_t code;
        const char *text;
    };
    // Zero bytes at the end are left out of the text, while a trailing space is kept, so each row
    // converts back to the same code.
    const Case cases[] = {{0x50435820, "PCX "}, {0x494D4723, "IMG#"}, {0x61620000, "ab"}, {0, ""}};
    for (const Case &c : cases) {
        EXPECT_EQ(FourCharCodeToText(c.code), c.text);
        EXPECT_EQ(TextToFourCharCode(c.text), c.code);
    }
    // Each text is a value of its own: later calls change no earlier answer.
    const std::string first = FourCharCodeToText(MakeFourCharCode("ABCD"));
    for (uint32_t i = 0; i < 8; ++i) {
        FourCharCodeToText(i);
    }
    EXPECT_EQ(first, "ABCD");
}

TEST(XStringFunctions, LoadXStringReadsTheStringTable) {
    EXPECT_EQ(Text(LoadXString(30012)), "TOVNKID.INI");
    EXPECT_EQ(Text(LoadXString(1)), "");
    // An id with no text to give yields a string without a buffer, not an exception.
    EXPECT_EQ(LoadXString(0xFFFFFF).GetData(), nullptr);
}

} // namespace
