/*
 * Pins down a colour of three one-byte channels and a spare byte: its memory layout, packed forms,
 * arithmetic, ordering and stream form. Channel results outside 0 to 255 are clamped, while a
 * scalar argument is first cut to its low byte. Results are mostly compared as plain int triples,
 * which keeps these checks independent of the colour's own equality operator.
 */
#include "framework/core/XRGBColor.h"

#include "framework/core/XException.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "tests/support/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Rgb.
void PrintTo(const Rgb &c, std::ostream *os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb Channels(const XRGBColor &c) {
    return {c.GetRed(), c.GetGreen(), c.GetBlue()};
}

} // namespace

TEST(XRGBColorTest, MemoryLayoutIsBlueGreenRedSpare) {
    const XRGBColor c(0x11, 0x22, 0x33);
    uint8_t bytes[4];
    // Copies the raw bytes, which only works as long as the colour is four bytes long and
    // trivially copyable.
    std::memcpy(bytes, &c, 4);
    EXPECT_EQ(bytes[0], 0x33);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x11);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(c.Pack(), 0x112233u);
    EXPECT_EQ(Channels(XRGBColor()), (Rgb{0, 0, 0}));
}

TEST(XRGBColorTest, BuildsFromPackedAndColorRef) {
    // The top byte 0xFF is dropped. A COLORREF holds red in its low byte, so there 0x332211 also
    // gives red 0x11.
    EXPECT_EQ(Channels(XRGBColor::FromPacked(0xFF112233)), (Rgb{0x11, 0x22, 0x33}));
    EXPECT_EQ(Channels(XRGBColor::FromColorRef(0x00332211)), (Rgb{0x11, 0x22, 0x33}));
    EXPECT_EQ(XRGBColor::FromPacked(0x00ABCDEF).Pack(), 0x00ABCDEFu);
}

TEST(XRGBColorTest, AccessorsAndSetters) {
    XRGBColor c;
    c.SetRed(1);
    c.SetGreen(2);
    c.SetBlue(3);
    EXPECT_EQ(c.Red(), 1);
    EXPECT_EQ(c.Green(), 2);
    EXPECT_EQ(c.Blue(), 3);
}

TEST(XRGBColorTest, SpareByteTakesNoPartInEquality) {
    XRGBColor a(10, 20, 30);
    XRGBColor b(10, 20, 30);
    // Sets the spare byte behind the class's back; comparing the two objects as raw memory would
    // now find them different.
    reinterpret_cast<uint8_t *>(&b)[3] = 0x7F;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != XRGBColor(10, 20, 31));
}

TEST(XRGBColorTest, ArithmeticSaturatesPerChannel) {
    struct Case {
        XRGBColor got;
        Rgb want;
    };
    // Sums are clamped, not wrapped: 200 + 100 gives 255 and 10 - 50 gives 0. Division truncates,
    // so 255 / 2 is 127.
    const Case cases[] = {
        {XRGBColor(200, 100, 50) + XRGBColor(100, 200, 10), {255, 255, 60}},
        {XRGBColor(10, 20, 30) - 50, {0, 0, 0}},
        {XRGBColor(100, 2, 0) * 3, {255, 6, 0}},
        {XRGBColor(10, 250, 0) + 10, {20, 255, 10}},
        {XRGBColor(50, 60, 70) - XRGBColor(60, 10, 70), {0, 50, 0}},
        {XRGBColor(255, 100, 7) / 2, {127, 50, 3}},
        // The scalar is the low byte of the argument: 0x105 adds 5, 0x102 multiplies by 2.
        {XRGBColor(1, 2, 3) + 0x105, {6, 7, 8}},
        {XRGBColor(1, 2, 3) * 0x102, {2, 4, 6}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Channels(c.got), c.want);
    }
}

TEST(XRGBColorTest, CompoundFormsChangeTheColour) {
    XRGBColor c(100, 100, 100);
    // The channels run 101, 102, 103, then 100, 101, 102, then 200, 202, 204; dividing by 4
    // truncates 50.5 to 50.
    c += XRGBColor(1, 2, 3);
    c -= 1;
    c *= 2;
    c /= 4;
    EXPECT_EQ(Channels(c), (Rgb{50, 50, 51}));
}

TEST(XRGBColorTest, DivisionByZeroIsRefused) {
    XRGBColor c(9, 9, 9);
    EXPECT_THROW(c /= 0, XDomainException);
    // The low byte of 0x100 is 0, so this counts as a division by zero too.
    EXPECT_THROW(c / 0x100, XDomainException);
    EXPECT_EQ(Channels(c), (Rgb{9, 9, 9}));
}

TEST(XRGBColorTest, Brightness) {
    EXPECT_EQ(kWhite.Brightness(), 255);
    EXPECT_EQ(kBlack.Brightness(), 0);
    // The channels are weighted: equal weights would give 85 here and 33 for the red below.
    EXPECT_EQ(kGreen.Brightness(), 150);
    EXPECT_EQ(XRGBColor(100, 0, 0).Brightness(), 30);
}

TEST(XRGBColorTest, ComparePackedOrdersRedThenGreenThenBlue) {
    EXPECT_EQ(XRGBColor::ComparePacked(XRGBColor(1, 0, 0), XRGBColor(0, 255, 255)), 1);
    EXPECT_EQ(XRGBColor::ComparePacked(XRGBColor(0, 255, 255), XRGBColor(1, 0, 0)), -1);
    EXPECT_EQ(XRGBColor::ComparePacked(XRGBColor(0, 1, 0), XRGBColor(0, 0, 255)), 1);
    EXPECT_EQ(XRGBColor::ComparePacked(kGray, kGray), 0);
}

TEST(XRGBColorTest, NamedColours) {
    EXPECT_EQ(Channels(kYellow), (Rgb{255, 255, 0}));
    EXPECT_EQ(Channels(kBlue), (Rgb{0, 0, 255}));
    EXPECT_EQ(Channels(kRed), (Rgb{255, 0, 0}));
    EXPECT_EQ(Channels(kLightGray), (Rgb{197, 197, 197}));
    EXPECT_EQ(Channels(kGray), (Rgb{128, 128, 128}));
}

TEST(XRGBColorTest, StreamFormIsThreeShortsKeepingTheLowByte) {
    XOutHandleStream out;
    out << XRGBColor(1, 2, 3);
    WriteColor(out, kLightGray);
    // The stream begins with a 4-byte header; each colour adds three 2-byte values.
    EXPECT_EQ(out.GetPosition(), 4 + 12);

    for (const bool bigEndian : {false, true}) {
        testsupport::ByteWriter w;
        // The 2 in the header is written in the byte order under test, which tells the reader
        // whether to swap. Of the channels, 0x1FF must come back as 0xFF and 0x280 as 0x80.
        w.U8(0).U8(1).U16(2, bigEndian);
        w.U16(0x1FF, bigEndian).U16(0x280, bigEndian).U16(7, bigEndian);
        XMemHandle bytes(static_cast<int32_t>(w.Size()), 0);
        std::memcpy(bytes.GetPtr(), w.Bytes().data(), w.Size());
        XInHandleStream in(bytes);
        EXPECT_EQ(Channels(ReadColor(in)), (Rgb{0xFF, 0x80, 7}));
    }

    XInHandleStream back(out.GetHandle());
    XRGBColor c;
    back >> c;
    EXPECT_EQ(Channels(c), (Rgb{1, 2, 3}));
    EXPECT_EQ(Channels(ReadColor(back)), (Rgb{197, 197, 197}));
}
