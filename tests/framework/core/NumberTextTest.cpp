/*
 * Checks the conversions between numbers and text in both directions. Tables of inputs and
 * expected results run through the converters in loops, and a failing row is named by the message
 * streamed after its check. The two directions report failure differently: a number that does not
 * fit its field becomes a row of asterisks as wide as the field, while text that is not an
 * acceptable number throws. The tests share no state and can run in any order.
 */
#include "framework/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Copies by length rather than up to the first zero byte, so a stray zero byte in a result would
// show up as a difference.
std::string S(const XString &s) {
    return std::string(s.CStr(), s.GetLength());
}

} // namespace

TEST(NumberTextTest, IntegersToText) {
    struct Case {
        int32_t value;
        int16_t width;
        char pad;
        const char *text;
    };
    // Width -1 means as wide as needed. Padding goes in front of the minus sign even when it is
    // '0', so -42 in 5 places gives 00-42. A field that is too narrow is filled with asterisks
    // instead of being cut: 12345 in 3 places gives ***, while -42 in 3 just fits.
    const Case cases[] = {
        {0, -1, ' ', "0"},
        {-42, -1, ' ', "-42"},
        {-42, 5, ' ', "  -42"},
        {-42, 5, '0', "00-42"},
        {-42, 5, '*', "**-42"},
        {12345, 3, ' ', "***"},
        {-42, 2, ' ', "**"},
        {-42, 3, ' ', "-42"},
        {7, 4, '0', "0007"},
        {2147483647, -1, ' ', "2147483647"},
        {INT32_MIN, -1, ' ', "-2147483648"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(S(LongToXString(c.value, c.width, c.pad)), c.text) << c.value << " w" << c.width;
    }
    EXPECT_EQ(S(NumToXString(-5, 3, ' ')), " -5");
    EXPECT_EQ(S(ShortToXString(-32768)), "-32768");
}

TEST(NumberTextTest, DigitsInOtherBases) {
    EXPECT_EQ(S(DigitsToXString(255, 16, 4, '0')), "00FF");
    EXPECT_EQ(S(DigitsToXString(-255, 16, 4, ' ')), "  FF"); // no sign
    // 256 is 100 in base 16, three digits for a field of two.
    EXPECT_EQ(S(DigitsToXString(256, 16, 2, '0')), "**");
    EXPECT_EQ(S(DigitsToXString(5, 1, 3, '0')), "***"); // no such base
    EXPECT_EQ(S(HexLong(0x1234ABCD)), "1234ABCD");
    // Only the low 16 bits count: the FFFF half is dropped.
    EXPECT_EQ(S(HexWord(0xFFFF1234)), "1234");
    EXPECT_EQ(S(BinaryWord(5)), "0000000000000101");
    EXPECT_EQ(S(BinaryLong(0x80000001)), "10000000000000000000000000000001");
    EXPECT_EQ(DigitCount(0, 10), 1);
    // The magnitude of INT32_MIN is 2^31, a one and 31 zeros in binary. It has no positive int32_t
    // counterpart, so plain negation can't be used to get it.
    EXPECT_EQ(DigitCount(INT32_MIN, 2), 32);
    EXPECT_EQ(DigitChar(9), '9');
    EXPECT_EQ(DigitChar(15), 'F');
}

TEST(NumberTextTest, TextToIntegers) {
    struct Case {
        const char *text;
        int32_t value;
    };
    // The sign comes before the base mark, $ for hexadecimal and % for binary. In "  -$1F " the
    // blanks go first, then the minus is taken, and 1F is 31, giving -31. Hex digits may be lower
    // case.
    const Case good[] = {
        {"  -$1F ", -31},
        {"%101", 5},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"+12", 12},
        {"$7fffffff", INT32_MAX},
        {"-%1", -1},
        {"0", 0},
    };
    for (const Case &c : good) {
        EXPECT_EQ(StrToLong(c.text, ' '), c.value) << c.text;
    }
    EXPECT_EQ(StrToLong("**12**", '*'), 12);
    EXPECT_EQ(StrToShort("-32768", ' '), -32768);

    struct Bad {
        const char *text;
        int32_t code;
        bool isShort;
    };
    // Code 0 means the text is no number, 1 that the value is too large and 2 that it is too
    // small. $80000000 is 2147483648, one past the maximum, so it is refused and not taken as the
    // bit pattern of a negative number. 40000 would fit a long but not a short.
    const Bad bad[] = {
        {"2147483648", 1, false}, {"-2147483649", 2, false},
        {"$80000000", 1, false},  {"12a", 0, false},
        {"", 0, false},           {"   ", 0, false},
        {"-", 0, false},          {"$", 0, false},
        {"%102", 0, false},       {"1 2", 0, false},
        {"--1", 0, false},        {"40000", 1, true},
        {"-40000", 2, true},      {"32768", 1, true},
    };
    for (const Bad &c : bad) {
        try {
            if (c.isShort) {
                StrToShort(c.text, ' ');
            } else {
                StrToLong(c.text, ' ');
            }
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining rows are still tried.
            ADD_FAILURE() << "no exception for \"" << c.text << "\"";
        } catch (const XStrToIntException &e) {
            EXPECT_EQ(e.m_code, c.code) << c.text;
            EXPECT_TRUE(e.IsKindOf(&CException::classRecord));
            EXPECT_NE(std::strstr(e.what(), c.text), nullptr) << e.what();
        }
    }
    // A zero byte inside the text is not a digit.
    EXPECT_THROW(StrToLong(XString("1\0"
                                   "2",
                                   3),
                           ' '),
                 XStrToIntException);
    EXPECT_EQ(S(TrimChar("xxabcxx", 'x')), "abc");
    EXPECT_EQ(S(TrimChar("xxxx", 'x')), "");
}

TEST(NumberTextTest, DoublesToText) {
    struct Case {
        double value;
        int16_t width, decimals;
        char pad;
        const char *text;
    };
    // One place in front is kept for the sign, or the pad if there is none. With decimals -1 the
    // rest of the width is filled with as many decimals as fit: in 5 places 1.5 gives " 1.50" and
    // 100 gives " 100.", but 1000 would need six places and gives asterisks. NAN and INF need four
    // places and are not padded further.
    const Case cases[] = {
        {1.5, 5, -1, ' ', " 1.50"},
        {-1.5, 5, -1, ' ', "-1.50"},
        {100.0, 5, -1, ' ', " 100."},
        {1000.0, 5, -1, ' ', "*****"},
        {1000.0, 7, -1, ' ', " 1000.0"},
        {1.5, 8, 2, ' ', "    1.50"},
        {1.5, 8, 2, '0', "00001.50"},
        {-0.25, 6, 1, ' ', "  -0.2"},          // round half to even, as the C library does
        {123456789.0, 9, 2, ' ', " 1.23e+08"}, // exponent form, the C library's two digits
        {123456789.0, 8, 2, ' ', "********"},
        {123456789.0, 9, -1, ' ', " 1.23e+08"},
        {123456789.0, 5, -1, ' ', "*****"},
        {0.0, 4, 0, ' ', "  0."},
        {-0.0, 5, 1, ' ', " -0.0"},
        {0.0, 5, -1, ' ', " 0.00"},
        {-0.0, 5, -1, ' ', " -0.0"}, // not negative: the pad goes first, as for +0.0
        {-0.0, 4, 1, ' ', "****"},
        {kDoubleNaN, 5, -1, ' ', " NAN"},
        {kDoubleInfinity, 5, -1, ' ', " INF"},
        {-kDoubleInfinity, 5, -1, ' ', "-INF"},
        {kDoubleNaN, 3, -1, ' ', "***"},
        {1.5, -1, 2, ' ', " 1.50"}, // width -1: as wide as needed
        {1.5, -1, -1, ' ', " 1.500000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(S(DoubleToXString(c.value, c.width, c.decimals, c.pad)), c.text)
            << c.value << " w" << c.width << " d" << c.decimals;
    }
    // The third argument counts significant digits, not decimals: 3 gives 1.23 and 1 leaves only
    // the 1 and its point.
    EXPECT_EQ(S(FormatExp(1234.5, 10, 3, ' ')), "  1.23e+03");
    EXPECT_EQ(S(FormatExp(1234.5, 10, 1, ' ')), "    1.e+03");
    // The pad stands in front of a positive number even at width 0, and the result is not filled
    // out to the width: 6 places still give "t2". The 2 comes from rounding 2.5 half to even.
    EXPECT_EQ(S(FormatDouble("%*.*E", 0, 1, 1234.5, 't')), "t1.2E+03");
    EXPECT_EQ(S(FormatDouble("%*.*f", 6, 0, 2.5, 't')), "t2");
    EXPECT_THROW(FormatDouble("%s", 5, 1, 1.0, ' '), XDomainException);
    EXPECT_THROW(FormatDouble("%*.*g", 5, 1, 1.0, ' '), XDomainException);
}

TEST(NumberTextTest, TextToDoubles) {
    struct Case {
        const char *text;
        double value;
    };
    // Exponents out of range are not errors: too large gives infinity with the sign kept, too
    // small gives zero.
    const Case good[] = {
        {" 1.4 ", 1.4},      {"-2", -2.0},          {"+.5", 0.5},    {"3.", 3.0},
        {"1e3", 1000.0},     {"-1.5E-2", -0.015},   {"007", 7.0},    {"0.000", 0.0},
        {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL}, {"1e-999", 0.0}, {"0.0001e-400", 0.0},
    };
    for (const Case &c : good) {
        EXPECT_EQ(StrToDouble(c.text, ' '), c.value) << c.text;
    }
    // NaN is unequal to everything, itself included, so EXPECT_EQ can't be used here.
    EXPECT_TRUE(std::isnan(StrToDouble("NAN", ' ')));
    EXPECT_EQ(StrToDouble("INF", ' '), HUGE_VAL);
    EXPECT_EQ(StrToDouble("+INF", ' '), HUGE_VAL);
    EXPECT_EQ(StrToDouble("-INF", ' '), -HUGE_VAL);
    EXPECT_EQ(StrToDouble("xx2.5x", 'x'), 2.5);
    // Several of these would pass the C library's strtod, such as "nan", "inf", "0x1A" and a
    // leading tab, so the converter has to be stricter. The special words count only in capitals,
    // and NAN takes no plus sign although INF does.
    for (const char *text : {"1.4x", "abc", "", "   ", "nan", "inf", "-inf", "+NAN", ".", "-", "e5",
                             "1e", "1e+", "0x1A", "1.2.3", "1 2", "\t1", "--1", "1,5"}) {
        EXPECT_THROW(StrToDouble(text, ' '), XDomainException) << text;
    }
    // Compared bit by bit because a NaN never compares equal: sign bit set, exponent all ones and
    // the top fraction bit set, which makes it a quiet NaN.
    uint64_t bits = 0;
    std::memcpy(&bits, &kDoubleNaN, sizeof bits);
    EXPECT_EQ(bits, 0xFFF8000000000000ull);
}

TEST(NumberTextTest, ByteCounts) {
    // Plain bytes are used below 10 * 1024, then whole kilobytes rounded down, so 1048575 is 1023
    // KB and not 1024. From 1048576 on the figure is in megabytes with three digits and a blank in
    // the sign's place.
    EXPECT_EQ(S(FormatByteCount(0)), "0 bytes");
    EXPECT_EQ(S(FormatByteCount(10239)), "10239 bytes");
    EXPECT_EQ(S(FormatByteCount(10240)), "10 KB");
    EXPECT_EQ(S(FormatByteCount(1048575)), "1023 KB");
    EXPECT_EQ(S(FormatByteCount(1048576)), " 1.00 MB");
    EXPECT_EQ(S(FormatByteCount(1572864)), " 1.50 MB");
    EXPECT_EQ(S(FormatByteCount(200u * 1048576)), " 200. MB");
}
