// The font generator's output read back by the engine's font reader, and drawn.

#include "tools/fontgen/FontGenerator.h"
#include "framework/media/XPixelMap.h"
#include "platform/Fonts.h"
#include "tests/text/FontTestSupport.h"
#include "text/CTextBuffer.h"
#include "text/CTextFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace fonttest;

namespace {

// The id a font is stored under unless a test gives another; a test making several fonts adds its
// own offset, so that no two share an id.
constexpr int32_t kId = 900012;

class FontGeneratorTest : public FontFixture {
protected:
    // The font goes into the writer first, Publish then opens the archive, and only after that can
    // the CTextFont be read by id. The generator's result stays in made_ as the expected values,
    // so each call replaces what the tests compare with.
    std::unique_ptr<CTextFont> Make(const fontgen::Options &options, int32_t id = kId) {
        made_ = fontgen::Generate(options);
        AddFont(id, made_.description, made_.sheet);
        Publish();
        return std::make_unique<CTextFont>(id, int16_t{1}, nullptr);
    }
    // The system face the font was made from, at its size.
    static platform::FontHandle Face(const fontgen::Options &options) {
        // As in a Windows LOGFONT, a negative height asks for the letters' em size in pixels
        // rather than the height of the whole cell.
        platform::LogFont logFont;
        logFont.height = -options.pixelSize;
        logFont.faceName = options.face;
        return platform::CreateFontIndirect(logFont);
    }

    fontgen::GeneratedFont made_;
};

TEST_F(FontGeneratorTest, ReadBackGivesTheGeneratorsMetricsAndKerning) {
    fontgen::Options options;
    options.pixelSize = 16;
    options.upperHalf = true;
    auto font = Make(options);
    EXPECT_EQ(font->GetPointSize(), 16);
    EXPECT_TRUE(font->GetName().IsEqual("Liberation Sans 16"));
    EXPECT_EQ(font->GetInkColor(), options.ink);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never reach 256.
    for (int c = 0; c < 256; ++c) {
        const auto ch = static_cast<uint8_t>(c);
        SCOPED_TRACE(c);
        EXPECT_EQ(font->HasGlyph(ch), made_.hasGlyph[ch]);
        EXPECT_EQ(font->GetCharWidth(ch), made_.width[ch]);
        EXPECT_EQ(font->GetCharAscent(ch), made_.ascent[ch]);
        EXPECT_EQ(font->GetCharDescent(ch), made_.descent[ch]);
    }
    // The loop above only shows that reader and generator agree, which they would also do if both
    // lacked a glyph. These lines require the glyphs to exist; 0xE9 lies in the half of the code
    // page that upperHalf asks for.
    EXPECT_TRUE(font->HasGlyph('\\'));
    EXPECT_TRUE(font->HasGlyph('"'));
    EXPECT_TRUE(font->HasGlyph(0xE9));   // é
    ASSERT_FALSE(made_.kerning.empty()); // Liberation Sans kerns "AV", "To", ...
    for (const fontgen::KerningPair &pair : made_.kerning) {
        EXPECT_EQ(font->GetKerning(pair.left, pair.right), pair.amount) << pair.left << pair.right;
    }
}

// The first column of a glyph that holds ink (its width when it has none).
int32_t FirstInkColumn(const platform::Glyph &g) {
    int32_t first = g.width;
    for (int32_t r = 0; r < g.rows; ++r) {
        // The best column so far bounds the search in each row, so it can only move left: ink at
        // column 3 in one row and column 1 in the next takes a 6 wide glyph from 6 to 3 to 1.
        for (int32_t col = 0; col < first; ++col) {
            if (g.IsSet(col, r)) {
                first = col;
            }
        }
    }
    return first;
}

// Each letter draws its ink as the face rasterises it, from the pen on: the spacing is the gap
// between two letters, a space as wide as the face's.
TEST_F(FontGeneratorTest, WordsDrawAsTheFaceRasterisesThemOneSpacingApart) {
    fontgen::Options options;
    options.pixelSize = 20;
    auto font = Make(options);
    const platform::FontHandle face = Face(options);
    ASSERT_TRUE(face);
    // The advance is in 64ths of a pixel, so adding 32 before the shift rounds to the nearest
    // pixel. An advance of 355 gives 387 >> 6 = 6, hence a space 5 wide plus the 1 pixel of
    // spacing.
    EXPECT_EQ(font->GetCharWidth(' ') + 1, (face->GetGlyph(U' ').advance + 32) >> 6);

    for (const char *word : {"mine", "Bells", "Dune 2024", "Climb"}) {
        SCOPED_TRACE(word);
        XPixelMap dest(XSize(120, 40));
        Clear(dest);
        font->SetDestination(&dest, XPoint());
        font->SetPen(2, 25);
        font->DrawText(CTextBuffer(word), nullptr);

        // The same glyphs from the face, each at the pen the font steps to.
        std::vector<uint8_t> expected(120 * 40, 0);
        int32_t pen = 2;
        // No letter precedes the first, so the kerning lookup starts from code 255, which none of
        // the words holds.
        uint8_t previous = 255;
        for (const char *p = word; *p != '\0'; ++p) {
            const auto c = static_cast<uint8_t>(*p);
            // Kerning moves the pen before the letter is placed, width and spacing after it;
            // another order would shift the letter itself.
            pen += font->GetKerning(previous, c);
            const platform::Glyph &g = face->GetGlyph(platform::AnsiToUnicode(c));
            const int32_t first = FirstInkColumn(g);
            int32_t last = -1;
            for (int32_t r = 0; r < g.rows; ++r) {
                for (int32_t col = 0; col < g.width; ++col) {
                    if (g.IsSet(col, r)) {
                        last = std::max(last, col - first);
                        // Row 25 takes the last glyph row above the baseline: with a top of 14,
                        // glyph row 13 lands on 25 and row 14, a descender's first, on 26. Taking
                        // off `first` puts the leftmost ink exactly on the pen.
                        expected[static_cast<size_t>((25 + r - g.top + 1) * 120 + pen + col -
                                                     first)] = options.ink;
                    }
                }
            }
            // A space leaves `last` at -1 and has no ink to measure; its width was compared with
            // the advance above.
            if (last >= 0) {
                EXPECT_EQ(font->GetCharWidth(c), last + 1) << "the run is the ink's width";
            }
            pen += font->GetCharWidth(c) + 1;
            previous = c;
        }
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 120; ++x) {
                // Blank pixels are compared too, so stray ink fails as well as missing ink. The
                // assertion ends the test at the first difference instead of reporting up to 4800.
                ASSERT_EQ(PixelAt(dest, x, y), expected[static_cast<size_t>(y * 120 + x)])
                    << "at " << x << ", " << y;
            }
        }
        EXPECT_EQ(font->GetPenX(), pen);
    }
}

// A kerned pair draws its letters closer, never so close that their strokes touch.
TEST_F(FontGeneratorTest, KernedLettersKeepABlankColumnBetweenTheirStrokes) {
    for (const int32_t size : {12, 16, 20}) {
        SCOPED_TRACE(size);
        fontgen::Options options;
        options.pixelSize = size;
        // Each archive of the chain holds its own font.
        auto font = Make(options, kId + size);
        ASSERT_FALSE(made_.kerning.empty()); // Liberation Sans kerns "AV", "To", ...
        bool closer = false;
        for (const fontgen::KerningPair &pair : made_.kerning) {
            // At least one pair per size must have a negative amount, or the check for touching
            // strokes would prove nothing about kerning.
            closer = closer || pair.amount < 0;
            // Each letter gets its own map, since on a shared one an overlap could not be told
            // from a single stroke.
            XPixelMap left(XSize(80, 60));
            XPixelMap right(XSize(80, 60));
            Clear(left);
            Clear(right);
            font->SetDestination(&left, XPoint());
            font->SetPen(20, 40);
            font->DrawChar(pair.left, nullptr);
            font->SetDestination(&right, XPoint());
            // This is where DrawText would put the second letter: a first letter 10 wide with an
            // amount of -1 gives 20 + 10 + 1 - 1 = 30.
            font->SetPen(20 + font->GetCharWidth(pair.left) + 1 + pair.amount, 40);
            font->DrawChar(pair.right, nullptr);
            // The outermost rows and columns are left out because the neighbour check below reads
            // one pixel further on every side.
            for (int32_t y = 1; y < 59; ++y) {
                for (int32_t x = 1; x < 79; ++x) {
                    if (PixelAt(right, x, y) == 0) {
                        continue;
                    }
                    // All nine pixels around and under the ink must be clear in the other map, so
                    // strokes meeting only at a corner count as touching.
                    for (int32_t dy = -1; dy <= 1; ++dy) {
                        for (int32_t dx = -1; dx <= 1; ++dx) {
                            ASSERT_EQ(PixelAt(left, x + dx, y + dy), 0)
                                << pair.left << pair.right << " touch at " << x << ", " << y;
                        }
                    }
                }
            }
        }
        EXPECT_TRUE(closer) << "no pair is drawn closer";
    }
}

// At the tool tips' size every letter keeps all of its ink: the descenders below the baseline,
// and strokes past the advance (the last stem of "m", the bar of "f"), so "m" is no "rr".
TEST_F(FontGeneratorTest, EveryLetterKeepsAllOfItsInkBelowTheBaselineToo) {
    fontgen::Options options;
    options.pixelSize = 12;
    auto font = Make(options);
    const platform::FontHandle face = Face(options);
    ASSERT_TRUE(face);
    constexpr int32_t kBaseline = 20;
    const auto draw = [&](const char *text, XPixelMap &dest) {
        Clear(dest);
        font->SetDestination(&dest, XPoint());
        font->SetPen(4, kBaseline);
        font->DrawText(CTextBuffer(text), nullptr);
    };
    for (const char c : std::string("gjpqyQmfw")) {
        SCOPED_TRACE(std::string(1, c));
        XPixelMap dest(XSize(40, 40));
        draw(std::string(1, c).c_str(), dest);
        int32_t drawn = 0;
        int32_t lowest = 0;
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 40; ++x) {
                if (PixelAt(dest, x, y) == options.ink) {
                    ++drawn;
                    lowest = std::max(lowest, y);
                }
            }
        }
        const platform::Glyph &g = face->GetGlyph(platform::AnsiToUnicode(c));
        int32_t set = 0;
        for (int32_t r = 0; r < g.rows; ++r) {
            for (int32_t col = 0; col < g.width; ++col) {
                set += g.IsSet(col, r) ? 1 : 0;
            }
        }
        // Only the number of ink pixels is compared, not their places; a stem cut off at the
        // advance or a lost descender row lowers the count.
        EXPECT_EQ(drawn, set) << "ink lost";
        if (std::string("gjpqyQ").find(c) != std::string::npos) {
            EXPECT_GT(lowest, kBaseline) << "no ink below the baseline";
        }
    }
    XPixelMap m(XSize(40, 40));
    XPixelMap rr(XSize(40, 40));
    draw("m", m);
    draw("rr", rr);
    bool differ = false;
    for (int32_t y = 0; y < 40 && !differ; ++y) {
        for (int32_t x = 0; x < 40 && !differ; ++x) {
            differ = PixelAt(m, x, y) != PixelAt(rr, x, y);
        }
    }
    EXPECT_TRUE(differ) << "\"m\" draws as \"rr\"";
}

// Markers and ink share one sheet and are told apart by pixel value alone, so a marker equal to
// the ink, or to the blank value 0, has to be refused.
TEST(FontGeneratorOptionsTest, RefusesMarkersThatClash) {
    fontgen::Options options;
    options.marker = options.ink;
    EXPECT_THROW(fontgen::Generate(options), fontgen::FontGenError);
    // Back to the defaults, so that the second refusal can come only from raiseMarker.
    options = {};
    options.raiseMarker = 0;
    EXPECT_THROW(fontgen::Generate(options), fontgen::FontGenError);
}

} // namespace
