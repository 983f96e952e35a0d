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

using namespace fonttest;

namespace {

constexpr int32_t kId = 900012;

class FontGeneratorTest : public FontFixture {
protected:
    std::unique_ptr<CTextFont> Make(const fontgen::Options &options) {
        made_ = fontgen::Generate(options);
        AddFont(kId, made_.description, made_.sheet);
        Publish();
        return std::make_unique<CTextFont>(kId, int16_t{1}, nullptr);
    }
    // The system face the font was made from, at its size.
    static platform::FontHandle Face(const fontgen::Options &options) {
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
    for (int c = 0; c < 256; ++c) {
        const auto ch = static_cast<uint8_t>(c);
        SCOPED_TRACE(c);
        EXPECT_EQ(font->HasGlyph(ch), made_.hasGlyph[ch]);
        EXPECT_EQ(font->GetCharWidth(ch), made_.width[ch]);
        EXPECT_EQ(font->GetCharAscent(ch), made_.ascent[ch]);
        EXPECT_EQ(font->GetCharDescent(ch), made_.descent[ch]);
    }
    EXPECT_TRUE(font->HasGlyph('\\'));
    EXPECT_TRUE(font->HasGlyph('"'));
    EXPECT_TRUE(font->HasGlyph(0xE9));   // é
    ASSERT_FALSE(made_.kerning.empty()); // Liberation Sans kerns "AV", "To", ...
    for (const fontgen::KerningPair &pair : made_.kerning) {
        EXPECT_EQ(font->GetKerning(pair.left, pair.right), pair.amount) << pair.left << pair.right;
    }
}

TEST_F(FontGeneratorTest, WordsDrawAsTheFaceRasterisesThem) {
    fontgen::Options options;
    options.pixelSize = 20;
    auto font = Make(options);
    const platform::FontHandle face = Face(options);
    ASSERT_TRUE(face);

    for (const char *word : {"mine", "Bells", "Dune 2024"}) {
        SCOPED_TRACE(word);
        XPixelMap dest(XSize(120, 40));
        Clear(dest);
        font->SetDestination(&dest, XPoint());
        font->SetPen(2, 25);
        font->DrawText(CTextBuffer(word), nullptr);

        // The same glyphs from the face, each at the pen the font steps to.
        std::vector<uint8_t> expected(120 * 40, 0);
        int32_t pen = 2;
        uint8_t previous = 255;
        for (const char *p = word; *p != '\0'; ++p) {
            const auto c = static_cast<uint8_t>(*p);
            pen += font->GetKerning(previous, c);
            const platform::Glyph &g = face->GetGlyph(platform::AnsiToUnicode(c));
            for (int32_t r = 0; r < g.rows; ++r) {
                for (int32_t col = 0; col < g.width; ++col) {
                    if (g.IsSet(col, r)) {
                        // Ink left of the pen moves right into the run.
                        const int32_t x = std::max(g.left, 0) + col;
                        ASSERT_LT(x, font->GetCharWidth(c)) << "ink outside the run";
                        expected[static_cast<size_t>((25 + r - g.top + 1) * 120 + pen + x)] =
                            options.ink;
                    }
                }
            }
            pen += font->GetCharWidth(c) + 1;
            previous = c;
        }
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 120; ++x) {
                ASSERT_EQ(PixelAt(dest, x, y), expected[static_cast<size_t>(y * 120 + x)])
                    << "at " << x << ", " << y;
            }
        }
        EXPECT_EQ(font->GetPenX(), pen);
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

TEST(FontGeneratorOptionsTest, RefusesMarkersThatClash) {
    fontgen::Options options;
    options.marker = options.ink;
    EXPECT_THROW(fontgen::Generate(options), fontgen::FontGenError);
    options = {};
    options.raiseMarker = 0;
    EXPECT_THROW(fontgen::Generate(options), fontgen::FontGenError);
}

} // namespace
