/*
 * Checks how a font description turns points and style bits into a platform font, and how fonts
 * and text styles are written to and read from streams. The stream tests lay out the expected
 * bytes with StyleFixture and pair them with kFixtureStyle, so reading and writing are each
 * checked against one fixed layout. Damaged input and unsavable values must raise an exception and
 * leave the target or the output as it was.
 */
#include "framework/media/XFontSpec.h"

#include "framework/core/XException.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "platform/PaletteDisplay.h"
#include "tests/framework/core/StreamTestSupport.h"
#include "tests/support/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(XFontSpec, PointsBecomePixelsOfTheScreenAndStyleBitsTheFont) {
    // At 96 dots to the inch a point is 96/72 of a pixel, so 12 points give 16 pixels and 9 give
    // 12.
    EXPECT_EQ(XFontSpec::PointsToPixels(12), 16); // the 96-dot screen
    EXPECT_EQ(XFontSpec::PointsToPixels(9), 12);
    // The largest int would overflow when scaled, and this must raise an exception rather than
    // wrap round.
    EXPECT_THROW(XFontSpec::PointsToPixels(INT32_MAX), CResourceException);
    platform::PaletteDisplay::Instance().Reset(40, 10); // under an inch: counted as 96 dots
    EXPECT_EQ(XFontSpec::PointsToPixels(12), 16);
    platform::PaletteDisplay::Instance().Reset(1280, 960);
    EXPECT_EQ(XFontSpec::PointsToPixels(12), 16);
    // The display is one shared instance, so it goes back to its default before the font cases
    // below.
    platform::PaletteDisplay::Instance().Reset();
    // Bit 1 sets weight 700, bit 2 italic and bit 4 underline; 7 sets all three, and 8 changes
    // nothing.
    struct Case {
        int32_t style;
        int32_t weight;
        uint8_t italic;
        uint8_t underline;
    } cases[] = {{0, 400, 0, 0}, {1, 700, 0, 0}, {2, 400, 1, 0},
                 {4, 400, 0, 1}, {7, 700, 1, 1}, {8, 400, 0, 0}};
    for (const Case &c : cases) {
        XFontSpec fontSpec("Arial", 12, c.style);
        platform::LogFont lf;
        fontSpec.GetLogFont(lf);
        // A negative height asks for character height rather than cell height, as in a Windows
        // LOGFONT; 12 points make the 16.
        EXPECT_EQ(lf.height, -16);
        EXPECT_EQ(lf.weight, c.weight) << c.style;
        EXPECT_EQ(lf.italic, c.italic) << c.style;
        EXPECT_EQ(lf.underline, c.underline) << c.style;
        EXPECT_EQ(lf.faceName, "Arial");
        EXPECT_EQ(fontSpec.GetFont()->GetPixelSize(), 16);
    }
}

TEST(XFontSpec, DefaultsComparisonAndLongFaces) {
    XFontSpec plain;
    EXPECT_EQ(plain.GetFace(), "system");
    EXPECT_EQ(plain.GetSize(), 12);
    EXPECT_EQ(plain.GetStyle(), 0);
    ASSERT_NE(plain.GetFont(), nullptr);

    XFontSpec a("Arial", 10, 1);
    XFontSpec copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_NE(a, XFontSpec("Arial", 11, 1));
    EXPECT_NE(a, XFontSpec("Arial", 10, 0));
    EXPECT_NE(a, XFontSpec("arial", 10, 1)); // face names compare exactly

    // Forty characters exceed what a LOGFONT face can hold, 31 and a closing zero, so the name is
    // cut there.
    XFontSpec longFace(XString(40, 'q'), 10, 0);
    platform::LogFont lf;
    longFace.GetLogFont(lf);
    EXPECT_EQ(lf.faceName.size(), 31u);
    EXPECT_EQ(longFace.GetFace().GetLength(),
              40u); // the font description keeps the name it was given
}

TEST(XTextSpec, DefaultsAndValues) {
    XTextSpec style;
    EXPECT_EQ(style.GetFormat(), 4);
    EXPECT_EQ(style.GetReserved(), 0);
    EXPECT_EQ(style.GetColor(), kBlack);
    EXPECT_EQ(style.GetFont(), XFontSpec());

    // After the font come colour, format and reserved value, which differs from the stream layout
    // below, where the colour is last.
    XTextSpec red(XFontSpec("Times New Roman", 14, 2), kRed, 0x11, 7);
    EXPECT_EQ(red.GetFormat(), 0x11);
    EXPECT_EQ(red.GetReserved(), 7);
    EXPECT_EQ(red.GetColor(), kRed);
    EXPECT_EQ(red.GetFont().GetFace(), "Times New Roman");
    red.SetFont(XFontSpec("Arial", 8, 0));
    EXPECT_EQ(red.GetFont().GetSize(), 8);
}

namespace {

// A stream header and a text style laid out field by field in one byte order: the face name
// as a string (count, characters, zero), size, style, format flags, second field, then the
// colour as three shorts.
std::vector<uint8_t> StyleFixture(bool bigEndian, const std::string &face, bool withStyle = true) {
    testsupport::ByteWriter w;
    // Nothing but these four header bytes tells the reader which byte order follows: the 2 is
    // stored as 02 00 or 00 02.
    w.U8(0).U8(1).U16(2, bigEndian);
    // The count includes the closing zero: Times New Roman has 15 characters and is written with
    // 16.
    w.U32(static_cast<uint32_t>(face.size() + 1), bigEndian).Str(face).U8(0);
    w.U32(14, bigEndian).U32(XFontSpec::kBold | XFontSpec::kItalic, bigEndian);
    if (withStyle) {
        w.U32(0x11, bigEndian).U32(0xCAFE, bigEndian);
        w.U16(0xC8, bigEndian).U16(0x20, bigEndian).U16(7, bigEndian);
    }
    return w.Bytes();
}

// Must match the numbers in StyleFixture; style 3 is bold and italic together.
const XTextSpec kFixtureStyle(XFontSpec("Times New Roman", 14, 3), XRGBColor(0xC8, 0x20, 7), 0x11,
                              0xCAFE);

void ExpectSameStyle(const XTextSpec &got, const XTextSpec &want) {
    EXPECT_EQ(got.GetFont(), want.GetFont());
    EXPECT_EQ(got.GetFormat(), want.GetFormat());
    EXPECT_EQ(got.GetReserved(), want.GetReserved());
    EXPECT_EQ(got.GetColor(), want.GetColor());
}

} // namespace

TEST(XTextSpecStream, ReadsTheLayoutInBothByteOrdersAndWritesItBack) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian writer" : "little-endian writer");
        XInHandleStream fontIn(HandleOf(StyleFixture(bigEndian, "Times New Roman", false)));
        const XFontSpec font = ReadFontSpec(fontIn);
        EXPECT_EQ(font, XFontSpec("Times New Roman", 14, 3));
        // Reaching the end shows that the reader consumed the whole layout, with no field left
        // over.
        EXPECT_TRUE(fontIn.AtEnd());

        XInHandleStream styleIn(HandleOf(StyleFixture(bigEndian, "Times New Roman")));
        XTextSpec style;
        styleIn >> style;
        ExpectSameStyle(style, kFixtureStyle);
        EXPECT_TRUE(styleIn.AtEnd());
        platform::LogFont lf;
        style.GetFont().GetLogFont(lf);
        EXPECT_EQ(lf.faceName, "Times New Roman") << "the font is made from what was read";
    }

    // Written here: the little-endian fixture byte for byte, and it reads back unchanged.
    XOutHandleStream out;
    out << kFixtureStyle;
    EXPECT_EQ(BytesOf(out.GetHandle()), StyleFixture(false, "Times New Roman"));
    XOutHandleStream fontOut;
    WriteFontSpec(fontOut, kFixtureStyle.GetFont());
    EXPECT_EQ(BytesOf(fontOut.GetHandle()), StyleFixture(false, "Times New Roman", false));

    XOutHandleStream two;
    two << XFontSpec() << XTextSpec();
    XInHandleStream back(two.GetHandle());
    // The targets start with other values, so a read that changed nothing would be noticed. Both
    // objects share one stream, the second starting where the first ended.
    XFontSpec font("Arial", 9, 0);
    XTextSpec style(XFontSpec("Arial", 9, 0), kRed, 0, 5);
    back >> font >> style;
    EXPECT_EQ(font, XFontSpec());
    ExpectSameStyle(style, XTextSpec());
}

TEST(XTextSpecStream, DamagedStreamsThrowAndLeaveTheTargetAsItWas) {
    const XTextSpec before(XFontSpec("Arial", 9, 0), kRed, 0, 5);
    auto expectUnchanged = [&](const XTextSpec &style) {
        ExpectSameStyle(style, before);
        EXPECT_EQ(style.GetFont().GetFace(), XString("Arial"));
    };

    // Cut short anywhere after the header.
    const std::vector<uint8_t> whole = StyleFixture(false, "Courier New");
    // The four header bytes stay whole. With Courier New the fixture is 42 bytes long, so cuts at
    // 4 to 41 are tried, and each leaves some field short.
    for (size_t cut = 4; cut < whole.size(); ++cut) {
        XInHandleStream in(HandleOf(std::vector<uint8_t>(whole.begin(), whole.begin() + cut)));
        XTextSpec style = before;
        EXPECT_THROW(in >> style, XRangeException) << "cut at " << cut;
        expectUnchanged(style);
    }

    // A face name of 31 characters is the longest a font has; 32 is damage.
    const std::string longest(XFontSpec::kMaxFaceLength, 'A');
    XInHandleStream fits(HandleOf(StyleFixture(true, longest)));
    EXPECT_EQ(ReadTextSpec(fits).GetFont().GetFace(), XString(longest.c_str()));
    XInHandleStream tooLong(HandleOf(StyleFixture(true, longest + "A")));
    XTextSpec style = before;
    try {
        tooLong >> style;
        ADD_FAILURE() << "a 32-character face name was read";
    } catch (const CFileException &e) {
        // An overlong name raises a different exception from a cut stream, although all its bytes
        // are present.
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
    }
    expectUnchanged(style);
    XFontSpec font("Arial", 9, 0);
    XInHandleStream tooLongFont(HandleOf(StyleFixture(false, longest + "A", false)));
    EXPECT_THROW(tooLongFont >> font, CFileException);
    EXPECT_EQ(font, XFontSpec("Arial", 9, 0));

    // Nothing is written that could not be read back.
    XOutHandleStream out;
    const XTextSpec unsavable(XFontSpec(XString((longest + "A").c_str()), 12, 0), kBlack);
    EXPECT_THROW(out << unsavable, XRangeException);
    EXPECT_THROW(WriteFontSpec(out, unsavable.GetFont()), XRangeException);
    // The refusal comes before the first byte goes out, so a rejected value leaves no half-written
    // record behind.
    EXPECT_EQ(out.GetPosition(), 0);
}
