#include "platform/Fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

using namespace platform;

namespace {

FontHandle MakeFont(const std::string &face, int32_t height, int32_t weight = FW_NORMAL,
                    bool italic = false) {
    LogFont lf;
    lf.faceName = face;
    lf.height = height;
    lf.weight = weight;
    lf.italic = italic ? 1 : 0;
    FontHandle font = CreateFontIndirect(lf);
    EXPECT_NE(font, nullptr) << face;
    return font;
}

// Liberation fonts share the metrics of the faces they stand in for: 2048 units to the em,
// Windows ascent 1854 and descent 434 (Sans), every advance 1229 (Mono).
constexpr double kUnitsPerEm = 2048;

} // namespace

TEST(Fonts, WindowsFaceNamesMapToInstalledFaces) {
    struct Case {
        const char *asked;
        const char *family;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"MS Sans Serif", "Liberation Sans"},
                 {"System", "Liberation Sans"},
                 {"system", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"},
                 {"courier new", "Liberation Mono"}};
    for (const Case &c : cases) {
        EXPECT_EQ(MapFaceName(c.asked), c.family);
        FontHandle font = MakeFont(c.asked, -16);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetFamilyName(), c.family) << c.asked;
    }
    // A name no rule knows goes to fontconfig's own substitution, which still finds a face.
    FontHandle other = MakeFont("No Such Face At All", -12);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->GetFamilyName().empty());
    EXPECT_EQ(MapFaceName("DejaVu Sans"), "DejaVu Sans");
}

TEST(Fonts, CellMetricsFollowTheFaceWithinAPixel) {
    for (int32_t em : {12, 16, 24, 40}) {
        FontHandle font = MakeFont("Arial", -em);
        const TextMetrics &tm = font->GetTextMetrics();
        EXPECT_EQ(font->GetPixelSize(), em);
        EXPECT_NEAR(tm.ascent, 1854 * em / kUnitsPerEm, 1.0) << em;
        EXPECT_NEAR(tm.descent, 434 * em / kUnitsPerEm, 1.0) << em;
        EXPECT_EQ(tm.height, tm.ascent + tm.descent);
        EXPECT_EQ(tm.internalLeading, tm.height - em);
        EXPECT_GT(tm.aveCharWidth, 0);
        EXPECT_GE(tm.maxCharWidth, tm.aveCharWidth);
    }
    // A positive height asks for the cell.
    FontHandle cell = MakeFont("Arial", 19);
    EXPECT_NEAR(cell->GetTextMetrics().height, 19, 1);
}

TEST(Fonts, TextExtentIsWithinAPixelOfTheFaceAdvances) {
    for (int32_t em : {10, 13, 16, 33}) {
        FontHandle mono = MakeFont("Courier New", -em);
        const TextExtent e = GetTabbedTextExtent(*mono, "Hello, world");
        EXPECT_NEAR(e.width, 12 * 1229 * em / kUnitsPerEm, 1.0) << em;
        EXPECT_EQ(e.height, mono->GetTextMetrics().height);
    }
    // Proportional text: the advances of H, e, l, l, o in Liberation Sans, plus any kerning.
    FontHandle sans = MakeFont("Arial", -16);
    double expected = (1479 + 1139 + 455 + 455 + 1139) * 16 / kUnitsPerEm;
    const char *word = "Hello";
    for (int i = 0; word[i + 1] != 0; ++i) {
        expected += sans->GetKerning(static_cast<unsigned char>(word[i]),
                                     static_cast<unsigned char>(word[i + 1])) /
                    64.0;
    }
    EXPECT_NEAR(GetTabbedTextExtent(*sans, word).width, expected, 1.0);
    EXPECT_EQ(GetTabbedTextExtent(*sans, "").width, 0);
}

TEST(Fonts, TabsGoToStopsOfEightAverageCharacters) {
    FontHandle font = MakeFont("Arial", -16);
    const int32_t stop = 8 * font->GetTextMetrics().aveCharWidth;
    EXPECT_EQ(GetTabbedTextExtent(*font, "\t").width, stop);
    EXPECT_EQ(GetTabbedTextExtent(*font, "a\t").width, stop);
    EXPECT_EQ(GetTabbedTextExtent(*font, "\t\t").width, 2 * stop);
}

TEST(Fonts, SameLogicalFontSharesOneFontAndLongNamesAreCut) {
    FontHandle a = MakeFont("Arial", -14);
    FontHandle b = MakeFont("Arial", -14);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, MakeFont("Arial", -15));
    FontHandle longName = MakeFont(std::string(40, 'z'), -14);
    EXPECT_EQ(longName->GetLogFont().faceName.size(), 31u);
}

TEST(Fonts, BoldAndItalicFindTheirFaces) {
    FontHandle regular = MakeFont("Arial", -20);
    FontHandle bold = MakeFont("Arial", -20, FW_BOLD);
    FontHandle italic = MakeFont("Arial", -20, FW_NORMAL, true);
    EXPECT_GT(GetTabbedTextExtent(*bold, "mmmm").width,
              GetTabbedTextExtent(*regular, "mmmm").width);
    const Glyph &r = regular->GetGlyph(U'l');
    const Glyph &i = italic->GetGlyph(U'l');
    EXPECT_GT(i.width, r.width); // the slanted stem spans more columns
    EXPECT_TRUE(italic->GetTextMetrics().italic);
}

TEST(Fonts, GlyphsAreOneBitAndSitOnTheBaseline) {
    FontHandle font = MakeFont("Arial", -16);
    const Glyph &h = font->GetGlyph(U'H');
    ASSERT_GT(h.rows, 0);
    EXPECT_NEAR(h.top, 1409 * 16 / kUnitsPerEm, 1.0); // cap height
    EXPECT_TRUE(h.IsSet(0, 0) || h.IsSet(1, 0));      // the left stem reaches the top row
    const Glyph &space = font->GetGlyph(U' ');
    for (int32_t y = 0; y < space.rows; ++y) {
        for (int32_t x = 0; x < space.width; ++x) {
            EXPECT_FALSE(space.IsSet(x, y));
        }
    }
    EXPECT_GT(space.advance, 0);
    EXPECT_EQ(font->GetGlyph(U'\r').advance, 0);
    // A code-page byte becomes its character.
    EXPECT_EQ(AnsiToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(AnsiToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(AnsiToUnicode('A'), U'A');
    // And back; a character the code page lacks has no byte.
    uint8_t byte = 0;
    EXPECT_TRUE(UnicodeToAnsi(U'\u20AC', &byte));
    EXPECT_EQ(byte, 0x80);
    EXPECT_TRUE(UnicodeToAnsi(U'\u00E9', &byte));
    EXPECT_EQ(byte, 0xE9);
    EXPECT_FALSE(UnicodeToAnsi(U'\u0416', &byte));
    EXPECT_FALSE(UnicodeToAnsi(U'\0', &byte));
    EXPECT_EQ(byte, 0xE9);
    // A whole text: what the code page lacks becomes "?".
    EXPECT_EQ(UnicodeTextToAnsi(U"\u20AC \u0416e\u00E9"), "\x80 ?e\xE9");
}

TEST(Fonts, LayoutAlignsAndAnswersDrawTextsHeight) {
    FontHandle font = MakeFont("Courier New", -16);
    const TextMetrics &tm = font->GetTextMetrics();
    const IntRect rect{10, 20, 210, 120};
    const int32_t w = GetTabbedTextExtent(*font, "abc").width;

    TextLayout left = LayoutText(*font, "abc", rect, DT_NOPREFIX);
    ASSERT_EQ(left.lines.size(), 1u);
    EXPECT_EQ(left.lines[0].x, 10);
    EXPECT_EQ(left.lines[0].top, 20);
    EXPECT_EQ(left.height, tm.height);

    EXPECT_EQ(LayoutText(*font, "abc", rect, DT_CENTER).lines[0].x, 10 + (200 - w) / 2);
    EXPECT_EQ(LayoutText(*font, "abc", rect, DT_RIGHT).lines[0].x, 210 - w);

    TextLayout centred = LayoutText(*font, "abc", rect, DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(centred.lines[0].top, 20 + (100 - tm.height) / 2);
    EXPECT_EQ(centred.height, (100 - tm.height) / 2 + tm.height);
    TextLayout bottom = LayoutText(*font, "abc", rect, DT_BOTTOM | DT_SINGLELINE);
    EXPECT_EQ(bottom.lines[0].top, 120 - tm.height);
    EXPECT_EQ(bottom.height, 100);
    // Without DT_SINGLELINE vertical centring does nothing.
    EXPECT_EQ(LayoutText(*font, "abc", rect, DT_VCENTER).lines[0].top, 20);

    TextLayout lines = LayoutText(*font, "one\r\ntwo\nthree\rfour", rect, 0);
    ASSERT_EQ(lines.lines.size(), 4u);
    EXPECT_EQ(lines.height, 4 * tm.height);
    EXPECT_EQ(lines.lines[3].top, 20 + 3 * tm.height);
    EXPECT_EQ(LayoutText(*font, "one\r\ntwo", rect, DT_SINGLELINE).lines.size(), 1u);

    EXPECT_EQ(LayoutText(*font, "&File && &Edit", rect, 0).lines[0].text, U"File & Edit");
    EXPECT_EQ(LayoutText(*font, "&File", rect, DT_NOPREFIX).lines[0].text, U"&File");
}

TEST(Fonts, WordBreakKeepsLinesInsideTheWidth) {
    FontHandle font = MakeFont("Courier New", -16);
    const int32_t nine = GetTabbedTextExtent(*font, "the quick").width;
    const IntRect rect{0, 0, nine + 1, 200};
    TextLayout layout = LayoutText(*font, "the quick brown fox jumps", rect, DT_WORDBREAK);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].text, U"the quick");
    EXPECT_EQ(layout.lines[1].text, U"brown fox");
    EXPECT_EQ(layout.lines[2].text, U"jumps");
    for (const TextLine &line : layout.lines) {
        EXPECT_LE(line.width, rect.right);
    }
    // A word wider than the rectangle keeps a line of its own.
    TextLayout wide = LayoutText(*font, "a extraordinarily b", {0, 0, nine / 2, 200}, DT_WORDBREAK);
    ASSERT_EQ(wide.lines.size(), 3u);
    EXPECT_EQ(wide.lines[1].text, U"extraordinarily");
    EXPECT_EQ(wide.bounds.right, wide.lines[1].width);
}

TEST(Fonts, RenderedRunsStayInTheirLineCells) {
    FontHandle font = MakeFont("Arial", -16);
    const TextMetrics &tm = font->GetTextMetrics();
    TextLayout layout = LayoutText(*font, "Agjy|\nQ_p", {5, 7, 300, 300}, 0);
    int runs = 0;
    RenderText(*font, layout, [&](int32_t x, int32_t y, int32_t length) {
        ++runs;
        EXPECT_GE(y, 7);
        EXPECT_LT(y, 7 + 2 * tm.height);
        EXPECT_GE(x, 5);
        EXPECT_GT(length, 0);
    });
    EXPECT_GT(runs, 20);
}

// Letters whose ink lies on rows far apart (a hyphen before a full stop, as in "set-..." when a
// caption is shortened) cannot touch: nothing parts them, so the pair is as wide as its two
// letters. Parting them once overflowed and pushed the second letter out of all reach.
TEST(Fonts, LettersOnRowsFarApartAreNotPushedApart) {
    for (const char *face : {"MS Sans Serif", "Arial", "Times New Roman"}) {
        for (int32_t em = 6; em <= 24; ++em) {
            FontHandle font = MakeFont(face, -em);
            for (const std::string pair : {"-.", "-_", "'.", "~_", "\".", "^,"}) {
                const int32_t both = GetTabbedTextExtent(*font, pair).width;
                const int32_t first = GetTabbedTextExtent(*font, pair.substr(0, 1)).width;
                const int32_t second = GetTabbedTextExtent(*font, pair.substr(1)).width;
                EXPECT_GE(both, std::max(first, second))
                    << face << ", \"" << pair << "\" at " << em << " px";
                EXPECT_LE(both, first + second + 2)
                    << face << ", \"" << pair << "\" at " << em << " px";
            }
        }
    }
}

// Hinted for one bit a pixel, a small letter's ink can reach past its advance: set one after
// another, the letters of a proportional face keep a blank column between them at every size
// (a saved work's caption, "My red cat", once ran "red" and "cat" into single shapes).
TEST(Fonts, LettersOfALineNeverTouch) {
    for (const int32_t weight : {FW_NORMAL, FW_BOLD}) {
        for (int32_t em = 8; em <= 24; ++em) {
            FontHandle font = MakeFont("MS Sans Serif", -em, weight);
            for (const std::string text : {"My red cat", "Castle wavy fjord"}) {
                // Each letter's pixels, found as what a line one letter longer adds.
                std::map<std::pair<int32_t, int32_t>, size_t> owner;
                for (size_t n = 1; n <= text.size(); ++n) {
                    const TextLayout layout =
                        LayoutText(*font, text.substr(0, n), {0, 0, 1000, 100}, DT_SINGLELINE);
                    RenderText(*font, layout, [&](int32_t x, int32_t y, int32_t length) {
                        for (int32_t i = 0; i < length; ++i) {
                            owner.emplace(std::make_pair(x + i, y), n);
                        }
                    });
                }
                for (const auto &[at, letter] : owner) {
                    for (const int32_t dy : {-1, 0, 1}) {
                        const auto right = owner.find({at.first + 1, at.second + dy});
                        EXPECT_TRUE(right == owner.end() || right->second == letter)
                            << "\"" << text << "\" at " << em << " px, weight " << weight
                            << ": letters " << letter << " and " << right->second << " touch at "
                            << at.first << "," << at.second;
                    }
                }
            }
        }
    }
}
