// Fonts from resources, text measurement and fitting, and the small utilities beside them.

#include "framework/media/ResourceTypes.h"
#include "framework/media/XFontSpec.h"
#include "platform/Exceptions.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Str(const std::vector<uint8_t> &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Lays out a font resource: a length byte, the name padded to 255 bytes, then size and style as
// little-endian words, 260 bytes in all. The face must not exceed 255 characters, or the padding
// count would wrap.
std::string FontResource(const std::string &face, int16_t size, int16_t style) {
    testsupport::ByteWriter w;
    w.U8(static_cast<uint8_t>(face.size())).Str(face).Zeros(255 - face.size());
    w.I16LE(size).I16LE(style);
    return Str(w.Bytes());
}

class FontResourceTest : public restest::ChainFixture {
protected:
    void SetUp() override {
        // Tests keep using this pointer after the fetcher has joined the chain, to put resources
        // in as they go.
        fetcher_ = new restest::MemoryFetcher();
        AddResourceFetcher(fetcher_);
    }
    restest::MemoryFetcher *fetcher_ = nullptr;
};

TEST_F(FontResourceTest, FontAndTextStyleResourcesParse) {
    // Style 3 sets bold and italic together, which the LogFont checks below tell apart.
    fetcher_->Put(kFontType, 7, FontResource("Arial", 14, 3));
    testsupport::ByteWriter style;
    // font 7, format 0x25, reserved -2, then red, green, blue in the low bytes of words
    style.I16LE(7).I16LE(0x25).I16LE(-2).U16LE(0x1C8).U16LE(0x20).U16LE(0xFF07);
    fetcher_->Put(kTextStyleType, 3, Str(style.Bytes()));

    const XFontSpec font(7);
    EXPECT_EQ(font, XFontSpec("Arial", 14, 3));
    platform::LogFont lf;
    font.GetLogFont(lf);
    EXPECT_EQ(lf.weight, platform::FW_BOLD);
    EXPECT_EQ(lf.italic, 1);

    const XTextSpec text(3);
    EXPECT_EQ(text.GetFont(), XFontSpec("Arial", 14, 3));
    EXPECT_EQ(text.GetFormat(), 0x25);
    EXPECT_EQ(text.GetReserved(), -2);
    // The high bytes are dropped: 0x1C8 gives 0xC8 and 0xFF07 gives 0x07.
    EXPECT_EQ(text.GetColor(), XRGBColor(0xC8, 0x20, 0x07));
}

TEST_F(FontResourceTest, MissingOrShortResourcesThrow) {
    // The full resource is 260 bytes; 200 end inside the name's padding, before size and style.
    fetcher_->Put(kFontType, 1, FontResource("Arial", 12, 0).substr(0, 200));
    // Six bytes hold three of the six words that a text style needs.
    fetcher_->Put(kTextStyleType, 2, std::string(6, '\0'));
    testsupport::ByteWriter style;
    // Two bytes and ten zeros make the full 12, so the throw comes from the missing font and not
    // from the length.
    style.I16LE(99).Zeros(10); // names a font nobody has
    fetcher_->Put(kTextStyleType, 4, Str(style.Bytes()));
    EXPECT_THROW(XFontSpec{1}, CResourceException);
    EXPECT_THROW(XTextSpec{2}, CResourceException);
    EXPECT_THROW(XTextSpec{4}, CResourceException);
    EXPECT_THROW(XFontSpec{55}, CResourceException);
}

TEST(XFontSpecMeasure, ExtentsMetricsAndSetters) {
    XFontSpec font("Arial", 12, 0);
    // The length argument decides, not the terminator: no characters measure as zero in height as
    // well as width.
    EXPECT_EQ(font.TextExtent("abc", 0), XSize(0, 0));
    EXPECT_EQ(font.TextWidth(XString()), 0);
    const XSize ab = font.TextExtent("ab", 2);
    EXPECT_GT(ab.width, 0);
    EXPECT_EQ(ab.height, font.GetHeight());
    EXPECT_GT(font.TextExtent("a\tb", 3).width, ab.width + 20); // a default tab stop
    EXPECT_EQ(font.GetHeight(), font.GetAscent() + font.GetDescent());
    // Leading starts at -1 because a font may really have none; a result of 0 would not show that
    // the call had written it.
    int32_t ascent = 0, descent = 0, leading = -1, maxWidth = 0;
    font.GetMetrics(ascent, descent, leading, maxWidth);
    EXPECT_EQ(ascent, font.GetAscent());
    EXPECT_EQ(descent, font.GetDescent());
    EXPECT_EQ(leading, font.GetExternalLeading());
    EXPECT_EQ(maxWidth, font.GetMaxCharWidth());

    const platform::FontHandle before = font.GetFont();
    font.SetSize(12);
    font.SetStyle(0);
    EXPECT_EQ(font.GetFont(), before) << "an unchanged value keeps the font";
    font.SetSize(24);
    EXPECT_NE(font.GetFont(), before);
    // 24 points at 96 dots an inch are 24 * 96 / 72 = 32 pixels. The LogFont height below is the
    // same number negated, which in a LOGFONT asks for character height instead of cell height.
    EXPECT_EQ(font.GetFont()->GetPixelSize(), 32);
    EXPECT_GT(font.TextWidth("ab"), ab.width);
    font.SetStyle(XFontSpec::kBold);
    platform::LogFont lf;
    font.GetLogFont(lf);
    EXPECT_EQ(lf.weight, platform::FW_BOLD);
    EXPECT_EQ(lf.height, -32);
}

// Every character 10 pixels wide.
int32_t TenEach(const XString &text) {
    return static_cast<int32_t>(text.GetLength()) * 10;
}

std::string Fit(const char *text, int32_t width, int32_t mode) {
    // Measuring through TenEach makes the expected results countable by hand, whatever fonts the
    // machine has.
    const XString fitted = XFontSpec::FitText(XString(text), width, mode, TenEach);
    return std::string(fitted.GetData(), fitted.GetLength());
}

// Mode 0 just cuts, mode 1 ends with the ellipsis and mode 2 puts it in the middle. Mode 2 drops a
// character from both sides at a time, so results shrink by 20 pixels: at width 69, "ab...gh"
// needs 70 and is refused, and "a...h" with 50 is taken, although 19 pixels stay free.
TEST(XFontSpecFit, ModesCutAndPlaceTheEllipsis) {
    struct Case {
        const char *text;
        int32_t width;
        int32_t mode;
        const char *expected;
    } cases[] = {
        {"abcdefgh", 80, 0, "abcdefgh"}, // fits: unchanged in every mode
        {"abcdefgh", 80, 1, "abcdefgh"},  {"abcdefgh", 80, 2, "abcdefgh"},
        {"abcdefgh", 55, 0, "abcde"},     {"abcdefgh", 60, 1, "abc..."},
        {"abcdefgh", 20, 1, ".."},      // the last cut eats into the ellipsis
        {"abcdefgh", 5, 1, ""},         // narrower than one dot: nothing is left
        {"abcdefgh", 79, 2, "ab...gh"}, // abcd...efgh and abc...fgh are still too wide
        {"abcdefgh", 69, 2, "a...h"},     {"abcdefgh", 50, 2, "a...h"},
        {"abcdefgh", 30, 2, "..."},       {"abcdefgh", 5, 2, ""},
        {"abcdefgh", 10, 3, "abcdefgh"}, // an unknown mode leaves the text whole
        {"abcdefgh", 10, -1, "abcdefgh"}, {"", 0, 1, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Fit(c.text, c.width, c.mode), c.expected)
            << c.text << " in " << c.width << " mode " << c.mode;
    }
}

TEST(XFontSpecFit, TheFontsOwnMeasureAndTheBufferForm) {
    const XFontSpec font("Courier New", 12, 0); // fixed width: every text of n characters alike
    const int32_t eleven = font.TextWidth("abcd...efgh");
    // Starting from six characters a side, five a side still make 13 characters; four a side make
    // exactly 11, and a text as wide as the limit counts as fitting.
    const XString fitted = font.FitText(XString("abcdefghijkl"), eleven, 2);
    EXPECT_EQ(std::string(fitted.CStr()), "abcd...ijkl");
    char buffer[] = "abcdefghij";
    // This form writes the result back into the caller's array, here six characters over the
    // former ten.
    font.FitText(buffer, font.TextWidth("abcdef"), XFontSpec::kFitEllipsisEnd);
    EXPECT_STREQ(buffer, "abc...");
    char fits[] = "ab";
    font.FitText(fits, 1000, 0);
    EXPECT_STREQ(fits, "ab");
}

// With the seed 0xFFFFFFFF, data of one, two or four bytes comes back as its own little-endian
// value, while three bytes are really hashed: 0xCADBBE3D is the CRC-32 of "abc", 0x352441C2,
// without the final inversion.
TEST(HashBytes, KnownValues) {
    const uint8_t a = 0x41;
    EXPECT_EQ(HashBytes(&a, 1, 0xFFFFFFFFu), 0x41u);
    EXPECT_EQ(HashBytes("abc", 3, 0xFFFFFFFFu), 0xCADBBE3Du);
    const uint8_t word[2] = {0x34, 0x12};
    EXPECT_EQ(HashBytes(word, 2, 0xFFFFFFFFu), 0x1234u);
    const uint8_t four[4] = {1, 2, 3, 4};
    EXPECT_EQ(HashBytes(four, 4, 0xFFFFFFFFu), 0x04030201u);
    // Other seeds hash short data too; the standard check value without its final inversion.
    EXPECT_EQ(HashBytes("123456789", 9, 0xFFFFFFFFu), ~0xCBF43926u);
    EXPECT_NE(HashBytes(&a, 1, 0), 0x41u);
    // With no bytes to hash the seed comes back unchanged, and the pointer may be null.
    EXPECT_EQ(HashBytes(nullptr, 0, 77), 77u);
}

} // namespace
