#include "framework/media/XFontSpec.h"

#include "platform/PaletteDisplay.h"

#include <gtest/gtest.h>

TEST(XFontSpec, PointsBecomePixelsOfTheScreenAndStyleBitsTheFont) {
    EXPECT_EQ(XFontSpec::PointsToPixels(12), 16); // the 96-dot screen
    EXPECT_EQ(XFontSpec::PointsToPixels(9), 12);
    EXPECT_THROW(XFontSpec::PointsToPixels(INT32_MAX), CResourceException);
    platform::PaletteDisplay::Instance().Reset(40, 10); // under an inch: counted as 96 dots
    EXPECT_EQ(XFontSpec::PointsToPixels(12), 16);
    platform::PaletteDisplay::Instance().Reset(1280, 960);
    EXPECT_EQ(XFontSpec::PointsToPixels(12), 16);
    platform::PaletteDisplay::Instance().Reset();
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

    XTextSpec red(XFontSpec("Times New Roman", 14, 2), kRed, 0x11, 7);
    EXPECT_EQ(red.GetFormat(), 0x11);
    EXPECT_EQ(red.GetReserved(), 7);
    EXPECT_EQ(red.GetColor(), kRed);
    EXPECT_EQ(red.GetFont().GetFace(), "Times New Roman");
    red.SetFont(XFontSpec("Arial", 8, 0));
    EXPECT_EQ(red.GetFont().GetSize(), 8);
}
