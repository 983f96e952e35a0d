// Bitmap fonts: descriptions, glyph sheets (good and lying), measuring and drawing.

#include "text/CTextFont.h"
#include "framework/media/XPixelMap.h"
#include "platform/Exceptions.h"
#include "tests/text/FontTestSupport.h"
#include "text/CTextBuffer.h"
#include "text/CTextCharMap.h"
#include "text/CTextColorMapSaver.h"
#include "text/CTextFontList.h"
#include "text/CTextFontSpacingSaver.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fonttest;

namespace {

// Also the expected name of a font whose description gives none: the id as text, "700001".
constexpr int32_t kId = 700001;

// Load puts a description and a sheet under kId into the fixture's archive, publishes it and
// builds the font from there, so the tests go through the same resource lookup as other callers of
// the constructor.
class CTextFontTest : public FontFixture {
protected:
    // Five glyphs of widths 1 to 5, ascent 3, descent 1.
    static imagewriter::Picture FiveGlyphs() {
        // The widths differ so that a width tells which glyph a character was given.
        SheetBuilder sheet;
        sheet.AddBand({{1, 3, 1}, {2, 3, 1}, {3, 3, 1}, {4, 3, 1}, {5, 3, 1}});
        return sheet.Build();
    }
    std::unique_ptr<CTextFont> Load(const std::string &description,
                                    const imagewriter::Picture &sheet) {
        AddFont(kId, description, sheet);
        Publish();
        return std::make_unique<CTextFont>(kId, int16_t{1}, nullptr);
    }
};

TEST_F(CTextFontTest, DescriptionSections) {
    struct Case {
        const char *description;
        int16_t pointSize;
        int16_t leading;
        const char *name;
    };
    // Without a point size the font takes 12, and without a name its id. The expected leading is a
    // fifth of the point size, rounded down: 12 gives 2, 20 gives 4, 7 gives 1. The size " 7x" is
    // read leniently as 7.
    const Case cases[] = {
        {"Index Values:\r\nABCDE\r\nEnd\r\n", 12, 2, "700001"},
        {"Font Name:\r\nTiny\r\nEnd\r\nPoint Size:\r\n20\r\nEnd\r\nIndex Values:\r\nABCDE\r\nEnd",
         20, 4, "Tiny"},
        {"Point Size:\r\n 7x\r\nEnd\r\nIndex Values:\r\nABCDE\r\nEnd", 7, 1, "700001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        // The cases share kId, so the archive of the case before has to go first, or its font
        // could still be found.
        writer_ = {};
        ReleaseAllResourceFetchers();
        auto font = Load(c.description, FiveGlyphs());
        EXPECT_EQ(font->GetPointSize(), c.pointSize);
        EXPECT_EQ(font->GetLeading(), c.leading);
        EXPECT_TRUE(font->GetName().IsEqual(c.name));
        EXPECT_EQ(font->GetKey(), kId);
        // 'E' is fifth in the index and must have the fifth glyph, 5 wide.
        EXPECT_EQ(font->GetCharWidth('E'), 5);
    }
}

TEST_F(CTextFontTest, IndexEscapes) {
    struct Case {
        const char *index;
        std::string characters; // in sheet order
    };
    // These are C++ literals, so two backslashes here are one in the description. In the second
    // case 0x41 is 'A', listed first and again fifth, so 'A' ends up with the glyph 5 wide.
    const Case cases[] = {
        {"AB\\CD", "AB\\CD"},           // one backslash is a glyph
        {"AB\\\\C\\0x41", "AB\\CA"},    // doubled backslash, hex byte
        {"\\\"\\\\\\\\xyz", "\"\\xyz"}, // escaped quote, a run of backslashes is one
        {"\\\\ab\\0x", "\\ab"},         // a cut-off hex escape is removed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        writer_ = {};
        ReleaseAllResourceFetchers();
        auto font = Load(std::string("Index Values:\r\n") + c.index + "\r\nEnd", FiveGlyphs());
        // A character listed twice has the later glyph.
        for (size_t i = 0; i < c.characters.size(); ++i) {
            const auto ch = static_cast<uint8_t>(c.characters[i]);
            const auto last = static_cast<int>(c.characters.rfind(c.characters[i]));
            EXPECT_EQ(font->GetCharWidth(ch), last + 1) << "character " << c.characters[i];
        }
    }
}

TEST_F(CTextFontTest, DescriptionWithoutSectionsIsTheIndex) {
    auto font = Load("xyz", FiveGlyphs());
    // The count follows the three characters of the index, not the five glyphs of the sheet.
    EXPECT_EQ(font->GetGlyphCount(), 3);
    EXPECT_EQ(font->GetCharWidth('z'), 3);
    EXPECT_TRUE(font->GetName().IsEqual("700001"));
}

TEST_F(CTextFontTest, GlyphMetricsAndLineHeight) {
    SheetBuilder sheet;
    sheet.AddBand({{2, 4, 1}, {3, 2, 3}});
    sheet.AddBand({{4, 6, 0, true}}); // raised: 6 up, box of 2 rows
    auto font = Load("Index Values:\r\nab^\r\nEnd", sheet.Build());
    EXPECT_EQ(font->GetCharAscent('a'), 4);
    EXPECT_EQ(font->GetCharDescent('a'), 1);
    // The box includes the baseline row itself: 4 above, 1 below and that row make 6.
    EXPECT_EQ(font->GetCharHeight('a'), 6);
    EXPECT_EQ(font->GetCharDescent('b'), 3);
    EXPECT_EQ(font->GetCharAscent('^'), 6);
    EXPECT_EQ(font->GetCharDescent('^'), 0);
    // Each glyph box's top-left pixel, in the 64-pixel-wide sheet.
    EXPECT_EQ(font->GetGlyphOffset('a'), 3 * 64 + 1);
    // Both glyphs share baseline row 7; 'b' reaches 2 above it, so its box starts at row 5. Its
    // column is 1 + 2 + 1, after 'a' and a gap.
    EXPECT_EQ(font->GetGlyphOffset('b'), 5 * 64 + 4);
    EXPECT_EQ(font->GetGlyphOffset('^'), 13 * 64 + 1);
    EXPECT_EQ(font->GetAscent(), 6);
    EXPECT_EQ(font->GetMaxDescent(), 3);
    // The largest ascent and descent come from different glyphs, '^' and 'b'; the 2 equals the
    // leading of a font without a stated point size.
    EXPECT_EQ(font->GetLineHeight(), 6 + 3 + 2);
    EXPECT_EQ(font->GetInkColor(), kInk);
    EXPECT_EQ(font->GetGlyphs().GetMarkerColor(), kMarker);
    CTextCharMap ink;
    font->GetInkColors(ink);
    ASSERT_EQ(ink.GetCount(), 1);
    EXPECT_EQ(ink.GetKeyAt(0), kInk);
}

TEST_F(CTextFontTest, RaisedGlyphIsDrawnAboveTheBaseline) {
    SheetBuilder sheet;
    sheet.AddBand({{2, 5, 2, true}});
    auto font = Load("Index Values:\r\n^\r\nEnd", sheet.Build());
    XPixelMap dest(XSize(8, 12));
    Clear(dest);
    font->SetDestination(&dest, XPoint());
    // The glyph's top is 5 above the pen's row, 8 - 5 = 3, and its two rows of ink end well above
    // the baseline. The pen then moves by width and spacing, 1 + 2 + 1 = 4.
    font->SetPen(1, 8);
    font->DrawChar('^', nullptr);
    for (int y = 0; y < 12; ++y) {
        EXPECT_EQ(Row(dest, y, 0, 4), (y == 3 || y == 4) ? ".55." : "....") << "row " << y;
    }
    EXPECT_EQ(font->GetPenX(), 4);
}

TEST_F(CTextFontTest, OnlyTenBaselineRowsAreRead) {
    SheetBuilder sheet;
    for (int band = 0; band < 12; ++band) {
        // One glyph per band, as wide as the band's number, so 'j' with width 10 proves that the
        // tenth band was still read.
        sheet.AddBand({{band + 1, 1, 0}});
    }
    auto font = Load("Index Values:\r\nabcdefghijkl\r\nEnd", sheet.Build());
    EXPECT_EQ(font->GetCharWidth('j'), 10);
    EXPECT_FALSE(font->HasGlyph('k'));
    EXPECT_FALSE(font->HasGlyph('l'));
}

// A sheet that breaks the layout must still load: the glyphs that cannot be found are missing, and
// the others keep their own characters.
TEST_F(CTextFontTest, LyingSheetsGiveTheGlyphsThatCanBeRead) {
    {
        SCOPED_TRACE("no baseline row");
        imagewriter::Picture blank{8, 8, std::vector<uint8_t>(64, 0)};
        blank.pixels[0] = kInk;
        auto font = Load("Index Values:\r\nabc\r\nEnd", blank);
        EXPECT_FALSE(font->HasGlyph('a'));
        // With no glyph at all the line height is 0, with no leading added.
        EXPECT_EQ(font->GetLineHeight(), 0);
    }
    {
        SCOPED_TRACE("a run with no marker above it, and 300 index characters");
        writer_ = {};
        ReleaseAllResourceFetchers();
        imagewriter::Picture sheet = FiveGlyphs();
        // Take away the top marker of the second glyph (columns 3 and 4).
        const int32_t base = 2 + 1 + 3;
        // base is the baseline row, 6. The glyph's three rows above it are 3 to 5, so the marker
        // sits in row 2, over the glyph's last column.
        sheet.pixels[static_cast<size_t>((base - 4) * sheet.width + 4)] = 0;
        auto font = Load(
            "Index Values:\r\n" + std::string(300, 'q').replace(0, 5, "abcde") + "\r\nEnd", sheet);
        EXPECT_EQ(font->GetCharWidth('a'), 1);
        // The damaged run still uses up its index character, so 'c' keeps the third glyph instead
        // of sliding back to the second.
        EXPECT_FALSE(font->HasGlyph('b'));
        EXPECT_EQ(font->GetCharWidth('c'), 3);
        EXPECT_EQ(font->GetCharWidth('e'), 5);
        EXPECT_FALSE(font->HasGlyph('q'));
        // The count is that of the index, 300, although the sheet has just five runs; 'q'
        // therefore has no glyph.
        EXPECT_EQ(font->GetGlyphCount(), 300);
    }
    {
        SCOPED_TRACE("a run still open at the row's end");
        writer_ = {};
        ReleaseAllResourceFetchers();
        imagewriter::Picture sheet = FiveGlyphs();
        const int32_t base = 2 + 1 + 3;
        // The column is 1 for the left edge, 15 for the five widths and 4 for the gaps between
        // them, 20 in all: the pixel right after the last glyph, which would end its run.
        sheet.pixels[static_cast<size_t>(base * sheet.width + 1 + 1 + 2 + 3 + 4 + 5 + 4)] = 0;
        auto font = Load("Index Values:\r\nabcde\r\nEnd", sheet);
        EXPECT_TRUE(font->HasGlyph('d'));
        EXPECT_FALSE(font->HasGlyph('e'));
    }
}

TEST_F(CTextFontTest, KerningPairs) {
    // A line holds a character, a count, and then pairs of a preceding character and an amount,
    // split by tabs or spaces. B and C are not in the index and can still have kerning.
    const std::string description = "Index Values:\r\nAVx\r\nEnd\r\n"
                                    "Kerning Pairs:\r\nChar Count Pairs\r\n"
                                    "V\t2\tA\t-2\tx\t3\r\n"
                                    "x\t200\tA\t1\r\n"
                                    "A 1 V 7\r\nA 1 V -1\r\n"
                                    "B\t2\tA\t4\tA\t9\r\n"
                                    "C\t1\tA\t5\r\nC\t0\r\nEnd";
    SheetBuilder sheet;
    sheet.AddBand({{3, 2, 0}, {3, 2, 0}, {2, 2, 0}});
    auto font = Load(description, sheet.Build());
    // The arguments are in text order: first the character before, then the one whose line holds
    // the pair.
    EXPECT_EQ(font->GetKerning('A', 'V'), -2);
    EXPECT_EQ(font->GetKerning('x', 'V'), 3);
    EXPECT_EQ(font->GetKerning('V', 'A'), -1); // the second line for A replaced the first
    EXPECT_EQ(font->GetKerning('A', 'x'), 1);  // a line claiming 200 pairs holds one
    EXPECT_EQ(font->GetKerning('V', 'x'), 0);
    EXPECT_EQ(font->GetKerning('A', 'B'), 4); // the first pair for a character counts
    EXPECT_TRUE(font->HasKerning('B'));
    EXPECT_FALSE(font->HasKerning('C')); // a later line without pairs took them away
    EXPECT_EQ(font->GetKerning('A', 'C'), 0);
    EXPECT_FALSE(font->HasKerning('Z'));

    XPixelMap dest(XSize(20, 6));
    font->SetDestination(&dest, XPoint());
    const CTextBuffer av("AV");
    font->SetPen(0, 3);
    font->DrawText(av, nullptr);
    // The pen moves by width plus spacing for both letters, with the kerning of -2 between them.
    // MeasureText below leaves out the spacing after the last letter, so it gives 5 where the pen
    // moved 6.
    EXPECT_EQ(font->GetPenX(), 4 - 2 + 4);
    EXPECT_EQ(font->MeasureText(av, nullptr), 3 + 1 - 2 + 3);
}

// Gives its tests a font of four characters, a cleared destination and a pen at column 1 on
// baseline row 4. Row 3, just above the baseline, is where most tests look for ink.
class DrawingTest : public CTextFontTest {
protected:
    void SetUp() override {
        CTextFontTest::SetUp();
        // 'a' 2 wide, 'b' 3 wide, '.' 1 wide, ' ' 2 wide and blank; all ascent 2, descent 2.
        SheetBuilder sheet;
        sheet.AddBand({{2, 2, 2}, {3, 2, 2}, {1, 2, 2}, {2, 0, 0}});
        imagewriter::Picture picture = sheet.Build();
        // The blank's box holds no ink.
        const int32_t base = 2 + 1 + 2;
        // base is the sheet's baseline row, which belongs to the box even at ascent and descent 0.
        // The blank's columns are 10 and 11: 1 + 2 + 1 + 3 + 1 + 1 + 1 = 10.
        picture.pixels[static_cast<size_t>(base * picture.width + 10)] = 0;
        picture.pixels[static_cast<size_t>(base * picture.width + 11)] = 0;
        font_ = Load("Index Values:\r\nab. \r\nEnd", picture);
        Clear(dest_);
        font_->SetDestination(&dest_, XPoint());
        font_->SetPen(1, 4);
    }

    std::unique_ptr<CTextFont> font_;
    XPixelMap dest_{XSize(40, 8)};
};

TEST_F(DrawingTest, CountdownMapRecoloursThenReinstatesTheSavedMap) {
    CTextCharMap saved;
    saved.Set(kInk, 8);
    font_->GetSavedColorMap() = saved;
    CTextCharMap &active = font_->GetColorMap();
    active.Set(kInk, 9);
    // After three characters the active map runs out and the saved one takes its place, so the
    // first three are drawn in 9 and the last two in 8. The saved map is empty afterwards.
    active.SetCountdown(3);
    font_->DrawRange(CTextBuffer("aaaaa"), 0, 5, nullptr, nullptr);
    EXPECT_EQ(Row(dest_, 3, 0, 16), ".99.99.99.88.88.");
    EXPECT_TRUE(font_->GetSavedColorMap().IsEmpty());
    EXPECT_EQ(font_->GetColorMap().GetCount(), 1);
}

TEST_F(DrawingTest, UnderlineRunsTwoRowsBelowTheBaselineAcrossTheSpacing) {
    CTextCharMap &active = font_->GetColorMap();
    active.Set(kInk, 7);
    active.SetUnderline(1);
    font_->DrawRange(CTextBuffer("ab"), 0, 2, nullptr, nullptr);
    EXPECT_EQ(Row(dest_, 4, 0, 9), ".77.777..");
    // The line covers columns 1 to 7, including the gap at 3 and the spacing after 'b', and takes
    // the map's colour for the ink.
    EXPECT_EQ(Row(dest_, 6, 0, 9), ".7777777.");
}

TEST_F(DrawingTest, ClipLimitsTheGlyphButNotThePen) {
    // The right edge 3 is exclusive, so only columns 1 and 2 of the first 'b' show. The pen still
    // moves 4 for both characters.
    const XRect clip(0, 0, 3, 8);
    font_->DrawRange(CTextBuffer("bb"), 0, 2, &clip, nullptr);
    EXPECT_EQ(Row(dest_, 3, 0, 10), ".55.......");
    EXPECT_EQ(font_->GetPenX(), 1 + 8);
}

TEST_F(DrawingTest, LeftTabWithLeader) {
    // A stop's number is a distance added to the pen, not a column, and the tabs in the text take
    // the stops in order.
    const CTextTabList tabs = {{11, CTextTabStop::kLeft, '.'}, {5, CTextTabStop::kCentre, '.'}};
    font_->DrawRange(CTextBuffer("a\t\tb"), 0, 4, nullptr, &tabs);
    // 'a' at 1-2, the gap 11 wide from 4: five dots of cell 2, starting (11 mod 2) / 2 = 0 in;
    // the centred stop only moves the pen; 'b' at 4 + 11 + 5 = 20.
    EXPECT_EQ(Row(dest_, 3, 0, 24), ".55.5.5.5.5.5.......555.");
}

TEST_F(DrawingTest, JustifiedLineWidensItsBlanks) {
    const CTextBuffer line("ab ab ab");
    // 26 here: advances of 7 per word and 3 per blank make 27, less the spacing after the last
    // character.
    const int32_t measured = font_->MeasureText(line, nullptr);
    // The 20 extra pixels are shared by two blanks, 10 each. The third word would start at column
    // 41, outside the 40 columns of the destination, so the pen is checked instead.
    font_->DrawJustified(line, 0, line.GetLength(), measured + 20, nullptr, nullptr);
    EXPECT_EQ(font_->GetPenX(), 1 + measured + 20 + 1);
    // The second word starts 10 pixels later than it would with plain blanks.
    const int32_t plainSecond = 1 + 2 + 1 + 3 + 1 + 2 + 1;
    EXPECT_EQ(PixelAt(dest_, plainSecond + 10, 3), kInk);
    EXPECT_EQ(PixelAt(dest_, plainSecond + 9, 3), 0);

    Clear(dest_);
    font_->SetPen(1, 4);
    // Without a blank there is nothing to widen, and the text is drawn as usual despite the width
    // of 30.
    font_->DrawJustified(CTextBuffer("ab"), 0, 2, 30, nullptr, nullptr); // no blanks
    EXPECT_EQ(Row(dest_, 3, 0, 8), ".55.555.");
}

TEST_F(DrawingTest, MeasureAndPositionFromX) {
    CTextMetrics metrics;
    font_->Measure(CTextBuffer("ab."), metrics, nullptr);
    EXPECT_EQ(metrics.width, 2 + 1 + 3 + 1 + 1);
    EXPECT_EQ(metrics.ascent, 2);
    // Two rows above, two below and the baseline row.
    EXPECT_EQ(metrics.height, 5);
    // The arguments after the text are start and count; a count past the end is cut to what is
    // there, here the one 'b'.
    EXPECT_EQ(font_->MeasureWidth(CTextBuffer("ab"), 1, 0, nullptr), 0);
    EXPECT_EQ(font_->MeasureWidth(CTextBuffer("ab"), 1, 99, nullptr), 3);

    // With the spacing 'b' now advances 10, wide enough to tell its left half from its right: 3
    // gives the index before it, 5 the one after.
    font_->SetCharWidth('b', 9);
    const CTextBuffer b("b");
    EXPECT_EQ(font_->CharIndexAtX(b, 0, 1, 3, nullptr), 0);
    EXPECT_EQ(font_->CharIndexAtX(b, 0, 1, 5, nullptr), 1);
    const CTextBuffer abab("abab"); // advances 3, 10, 3, 10
    EXPECT_EQ(font_->CharIndexAtX(abab, 0, 4, 0, nullptr), 0);
    // The second character spans 3 to 13 with its middle at 8, so 6 falls before it and 9 after
    // it. An x past the end gives the end of the range.
    EXPECT_EQ(font_->CharIndexAtX(abab, 0, 4, 6, nullptr), 1);
    EXPECT_EQ(font_->CharIndexAtX(abab, 0, 4, 9, nullptr), 2);
    EXPECT_EQ(font_->CharIndexAtX(abab, 0, 4, 99, nullptr), 4);
    EXPECT_EQ(font_->CharIndexAtX(abab, 0, 0, 5, nullptr), 0);
}

TEST_F(DrawingTest, SaversPutTheFontBack) {
    CTextCharMap map;
    map.Set(kInk, 9);
    {
        // Both savers change the font at once and put the old values back in their destructors,
        // which the checks after the block rely on.
        CTextFontSpacingSaver spacing(font_.get(), 3);
        CTextColorMapSaver colours(font_.get(), &map);
        EXPECT_EQ(font_->GetSpacing(), 3);
        EXPECT_EQ(font_->GetColorMap().GetCount(), 1);
    }
    EXPECT_EQ(font_->GetSpacing(), 1);
    EXPECT_TRUE(font_->GetColorMap().IsEmpty());
}

TEST(CTextCharMapTest, PairsLookupsAndLimits) {
    CTextCharMap map;
    // Reading from an empty map gives 0 for any of these indexes instead of failing; in a filled
    // one an index past the end gives the last pair, as 999 does below.
    EXPECT_EQ(map.GetKeyAt(0), 0);
    EXPECT_EQ(map.GetValueAt(-3), 0);
    uint8_t value = 0;
    EXPECT_EQ(map.Lookup(7, value), 0);
    // A key without a pair comes back as its own value, so colours that are not mapped stay as
    // they are.
    EXPECT_EQ(value, 7);
    for (int key = 0; key < 255; ++key) {
        ASSERT_EQ(map.Set(static_cast<uint8_t>(key), 1), 1);
    }
    // The map is full at 255 pairs and refuses a new key, but an existing key can still be given a
    // new value.
    EXPECT_EQ(map.Set(255, 1), 0);
    EXPECT_EQ(map.Set(3, 2), 1);
    EXPECT_EQ(map.Lookup(3, value), 1);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(map.GetKeyAt(999), 254);
    map.SetUnderline(1);
    map.SetCountdown(4);
    map.SetCountdown(-2);
    // The negative countdown is ignored and the earlier 4 stays.
    EXPECT_EQ(map.GetCountdown(), 4);
    CTextCharMap copy;
    copy.Assign(map);
    EXPECT_EQ(copy.GetCount(), 255);
    // Assign copies the pairs but not the underline.
    EXPECT_EQ(copy.GetUnderline(), 0);
    map.Clear();
    EXPECT_EQ(map.GetCount(), 0);
}

class CTextFontListTest : public CTextFontTest {};

TEST_F(CTextFontListTest, OneFontPerIdAndTheDefaultForAMissingSheet) {
    AddFont(900012, "Font Name:\r\nMain\r\nEnd\r\nIndex Values:\r\nabcde\r\nEnd", FiveGlyphs());
    AddFont(kId, "Font Name:\r\nOther\r\nEnd\r\nIndex Values:\r\nabcde\r\nEnd", FiveGlyphs());
    // This id has a description but no glyph sheet, so its font cannot be built.
    writer_.Add(kTextType, 700002, std::string_view("no sheet"));
    Publish();
    CTextFontList list(nullptr, 900012);
    CTextFont *main = list.GetDefaultFont();
    ASSERT_NE(main, nullptr);
    CTextFont *other = list.GetFont(kId);
    EXPECT_NE(other, main);
    EXPECT_EQ(list.GetFont(kId), other);
    EXPECT_EQ(list.GetCount(), 2);
    // Asking twice shows that the fallback repeats, and the count below that it adds no entry for
    // the missing font.
    EXPECT_EQ(list.GetFont(700002), main);
    EXPECT_EQ(list.GetFont(700002), main);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetFontByName(CTextBuffer("Other")), other);
    EXPECT_EQ(list.GetFontByName(CTextBuffer("Nobody")), nullptr);
    EXPECT_EQ(other->GetSpacing(), 1);

    // CopyCharMap takes just an id and looks the font up in the current list. It maps the font's
    // ink to 77.
    CTextFontList::SetCurrent(&list);
    CTextCharMap map;
    CTextFont::CopyCharMap(kId, map, 77);
    ASSERT_EQ(map.GetCount(), 1);
    EXPECT_EQ(map.GetKeyAt(0), kInk);
    EXPECT_EQ(map.GetValueAt(0), 77);
    // The list is local to the test, so it must not stay current after it is destroyed.
    CTextFontList::SetCurrent(nullptr);

    // When the default font itself has no sheet there is nothing to fall back on, and the
    // constructor throws.
    EXPECT_THROW(CTextFontList(nullptr, 700002), CResourceException);
}

} // namespace
