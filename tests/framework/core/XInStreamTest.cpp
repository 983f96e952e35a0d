/*
 * Checks the typed reading and writing that the streams share, over memory blocks. A fixture holds
 * one value after another in either byte order, and the same routine reads both versions, so the
 * results can't depend on the writer's order. The output stream must produce exactly the
 * little-endian version. The remaining tests pin down the layout of strings, rectangles and
 * booleans, and what happens when a header or a string count is bad. The expectations assume a
 * little-endian machine, where big-endian data is what gets swapped.
 */
#include "framework/core/XException.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "tests/framework/core/StreamTestSupport.h"
#include "tests/support/ByteWriter.h"

#include <gtest/gtest.h>

using testsupport::ByteWriter;

namespace {

// Every typed form, written by a writer of either byte order: the header's mark, then a
// boolean, a character, shorts, longs, a four-character code, a point, a size, a rectangle and
// two strings.
std::vector<uint8_t> Fixture(bool bigEndian) {
    ByteWriter w;
    // The two mark bytes are the same in both versions; only the 2 after them changes, 02 00 or 00
    // 02, and that tells the reader whether to swap.
    w.U8(0).U8(1).U16(2, bigEndian);
    w.U16(1, bigEndian);                                                       // bool
    w.U8('Q');                                                                 // char
    w.U16(0xFFFE, bigEndian);                                                  // short -2
    w.U16(0xBEEF, bigEndian);                                                  // unsigned short
    w.U32(0xFFFFFF85, bigEndian);                                              // long -123
    w.U32(0xDEADBEEF, bigEndian);                                              // unsigned long
    w.U32(0x50435820, bigEndian);                                              // 'PCX '
    w.U32(5, bigEndian).U32(0xFFFFFFFA, bigEndian);                            // point (5, -6)
    w.U32(640, bigEndian).U32(480, bigEndian);                                 // size
    // Top comes before left here, so these four numbers are read back as XRect(1, 2, 3, 4).
    w.U32(2, bigEndian).U32(1, bigEndian).U32(3, bigEndian).U32(4, bigEndian); // rect
    // The count takes in the closing zero byte: five letters and the zero make 6.
    w.U32(6, bigEndian).Str("hello").U8(0);                                    // string
    w.U32(1, bigEndian).U8(0);                                                 // empty string
    return w.Bytes();
}

// Values must be read in the order Fixture writes them, because the bytes carry no type marks;
// AtEnd at the end shows that neither side has a field too many.
void ExpectFixtureValues(XInStream &in) {
    EXPECT_TRUE(in.ReadBool());
    EXPECT_EQ(in.ReadChar(), 'Q');
    EXPECT_EQ(in.ReadShort(), -2);
    EXPECT_EQ(in.ReadUShort(), 0xBEEF);
    EXPECT_EQ(in.ReadLong(), -123);
    EXPECT_EQ(in.ReadULong(), 0xDEADBEEFu);
    EXPECT_EQ(in.ReadFourCharCode(), 0x50435820u);
    EXPECT_EQ(in.ReadPoint(), XPoint(5, -6));
    const XSize size = in.ReadSize();
    EXPECT_EQ(size.width, 640);
    EXPECT_EQ(size.height, 480);
    EXPECT_EQ(in.ReadRect(), XRect(1, 2, 3, 4));
    XString s;
    in.ReadString(s);
    EXPECT_EQ(s, "hello");
    in >> s;
    EXPECT_EQ(s, "");
    EXPECT_TRUE(in.AtEnd());
}

} // namespace

TEST(XInStreamTest, ReadsEveryFormInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian writer" : "little-endian writer");
        XInHandleStream in(HandleOf(Fixture(bigEndian)));
        ExpectFixtureValues(in);
        // Asked after the reads, because the header that decides it is taken in by the first one.
        EXPECT_EQ(in.IsSwapping(), bigEndian);
    }
}

TEST(XInStreamTest, WrittenHereReadsBackEqual) {
    XOutHandleStream out;
    out.WriteBool(true);
    out.WriteChar('Q');
    out << int16_t{-2} << uint16_t{0xBEEF} << int32_t{-123} << uint32_t{0xDEADBEEF};
    out.WriteFourCharCode(0x50435820);
    out << XPoint(5, -6) << XSize(640, 480) << XRect(1, 2, 3, 4) << XString("hello");
    out.WriteString(XString());
    const XMemHandle written = out.GetHandle();
    // Comparing bytes as well as values catches an error that writer and reader make alike, such
    // as two fields swapped in both.
    EXPECT_EQ(BytesOf(written), Fixture(false));

    XInHandleStream in(written);
    ExpectFixtureValues(in);
    EXPECT_FALSE(in.IsSwapping());
}

TEST(XInStreamTest, AnyNonZeroShortReadsAsTrue) {
    // The shorts are 7, 256 and 0. The 256 has a zero low byte, so a test of that byte alone would
    // call it false.
    XInHandleStream in(HandleOf({7, 0, 0, 1, 0, 0}), 0, true);
    EXPECT_TRUE(in.ReadBool());
    EXPECT_TRUE(in.ReadBool());
    EXPECT_FALSE(in.ReadBool());
}

TEST(XInStreamTest, BigEndianLongReadsAsTheWriterMeantIt) {
    XInHandleStream in(HandleOf(ByteWriter().U8(0).U8(1).U8(0).U8(2).U32BE(258).Bytes()));
    EXPECT_EQ(in.ReadLong(), 258);
    EXPECT_TRUE(in.IsSwapping());
}

TEST(XInStreamTest, HeaderIsReadAtTheFirstRead) {
    XInHandleStream in(HandleOf({0, 1, 2, 0, 9}));
    EXPECT_EQ(in.GetPosition(), 0);
    EXPECT_EQ(in.ReadChar(), 9);
    EXPECT_EQ(in.GetPosition(), 5);
}

TEST(XInStreamTest, RawStreamHasNoHeader) {
    XInHandleStream in(HandleOf({0x01, 0x00, 0x02, 0x00}), 0, true);
    EXPECT_EQ(in.ReadChar(), 1);
    EXPECT_FALSE(in.IsSwapping());
    EXPECT_EQ(in.ReadChar(), 0);
}

TEST(XInStreamTest, BadHeaderFailsWithEndOfFile) {
    const std::vector<std::vector<uint8_t>> headers = {{1, 0, 2, 0, 5}, {0, 0, 2, 0}, {0}};
    for (const auto &bytes : headers) {
        XInHandleStream in(HandleOf(bytes));
        try {
            in.ReadChar();
            ADD_FAILURE() << "a bad header was accepted";
        } catch (const CFileException &e) {
            EXPECT_EQ(e.m_cause, CFileException::endOfFile);
        } catch (const XRangeException &) {
            // A header cut short ends the handle first.
            EXPECT_LT(bytes.size(), 2u);
        }
    }
}

TEST(XInStreamTest, StringsStopAtTheirFirstZeroByte) {
    XInHandleStream in(
        HandleOf(ByteWriter().U8(0).U8(1).U16LE(2).U32LE(4).Str("ab").U8(0).U8('c').Bytes()));
    XString s;
    in.ReadString(s);
    EXPECT_EQ(s, "ab");
    // All four counted bytes are consumed, the c behind the zero included, so a following field
    // would start in the right place.
    EXPECT_TRUE(in.AtEnd());
}

TEST(XInStreamTest, EmptyStringIsCountOneAndAZero) {
    XOutHandleStream out(true);
    out.WriteString(XString());
    EXPECT_EQ(BytesOf(out.GetHandle()), (std::vector<uint8_t>{1, 0, 0, 0, 0}));
}

TEST(XInStreamTest, RectangleIsWrittenTopLeftRightBottom) {
    XOutHandleStream out(true);
    out.WriteRect(XRect(1, 2, 3, 4)); // left 1, top 2, right 3, bottom 4
    EXPECT_EQ(BytesOf(out.GetHandle()), ByteWriter().U32LE(2).U32LE(1).U32LE(3).U32LE(4).Bytes());
}

TEST(XInStreamTest, StringCountAboveWhatRemainsFailsBeforeAllocating) {
    // Four bytes remain after the count. 6 is slightly too large, and 0xFFFFFFFF would be -1 as a
    // signed number and could slip past a signed comparison.
    for (const uint32_t count : {6u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        XInHandleStream in(HandleOf(ByteWriter().U32LE(count).Str("abcd").Bytes()), 0, true);
        XString s("kept");
        EXPECT_THROW(in.ReadString(s), XRangeException) << count;
        EXPECT_EQ(s, "kept");
        EXPECT_EQ(in.GetPosition(), 4);
    }
}

TEST(XInStreamTest, SwapHelpersReverseBytes) {
    int16_t s = 0x0102;
    // The short helpers are checked by the variable they change in place, the long ones by their
    // return value.
    SwapShort(s);
    EXPECT_EQ(s, 0x0201);
    uint16_t us = 0xFF00;
    SwapUShort(us);
    EXPECT_EQ(us, 0x00FF);
    int32_t l = 0x01020304;
    EXPECT_EQ(SwapLong(l), 0x04030201);
    uint32_t ul = 0x80000001u;
    EXPECT_EQ(SwapULong(ul), 0x01000080u);
}
