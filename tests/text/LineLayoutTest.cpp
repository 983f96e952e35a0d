/*
 * Lays out short texts in a CTextBox and compares the line records with positions worked out by
 * hand from the fixed-width test fonts. Most tests build a box with Fixed, change its text, tab
 * stops, style runs, floating objects or spacing, and call Reflow before reading the lines through
 * Spans, Line and Baselines. The steps down the page follow one sum: a line's baseline is the one
 * above plus that line's leading plus the new line's point size. The tests towards the end check a
 * proportional font against its own measuring, then the reading of format directives and the
 * defaults of new records.
 */
#include "tests/text/LayoutTestSupport.h"
#include "text/CTextFontList.h"
#include "text/CTextLayerPane.h"
#include "text/CTextLayout.h"
#include "text/CTextTabField.h"
#include "text/EmbedList.h"
#include "text/EmbedRef.h"

using namespace layouttest;

namespace {

// A missing line is reported as a failure and replaced by an empty static record, so the caller
// can read on without a null pointer. ASSERT_NE cannot be used here, since it returns no value.
// The reference points into the box's lines, which a later layout reuses, so read it before the
// next Reflow.
const CTextLineDesc &Line(const CTextBox &box, int32_t index) {
    const CTextLineDesc *line = box.GetLines().GetLine(index);
    EXPECT_NE(line, nullptr) << "no line " << index;
    static const CTextLineDesc none;
    return line != nullptr ? *line : none;
}

std::vector<int32_t> Baselines(const CTextBox &box) {
    std::vector<int32_t> out;
    for (auto *line = box.GetLines().First(); line != nullptr;
         line = CTextLineDescList::Next(line)) {
        out.push_back(line->baseline);
    }
    return out;
}

// An object of a fixed size that floats in a box.
class Block : public EmbedObj {
public:
    Block(int32_t w, int32_t h) : EmbedObj(MakeFourCharCode("blok"), 0, 0), size_(w, h) {}
    void GetSize(XPoint &size) const override { size = size_; }

private:
    XPoint size_;
};

// Puts the object straight into the floating list without going through InsertEmbed and its
// checks. The rectangle gives both its size and its place; the text moves aside only when the
// caller lays the box out again.
void Float(CTextBox &box, const XRect &rect) {
    auto *ref = new EmbedRef(new Block(rect.Width(), rect.Height()), nullptr, 0, nullptr);
    ref->SetPlacementKind(1);
    ref->SetDrawnPosition(rect.TopLeft());
    box.GetEmbeds().GetFloating().Add(ref, 1);
}

// The character matters to the layout tests only for a kOnChar stop, the one kind they give one.
CTextTabStop Stop(int16_t position, uint32_t alignment, uint8_t character = CTextTabStop::kNoChar) {
    CTextTabStop stop;
    stop.position = position;
    stop.alignment = alignment;
    stop.character = character;
    return stop;
}

class LineLayoutTest : public LayoutScene {};

TEST_F(LineLayoutTest, TheTestFontsMeasureAsTheyShould) {
    CTextFont *mono = GetCurrentPaneFontList()->GetFont(kMono);
    // An id without a font is answered with the default font, whose widths would make the sums in
    // the other tests fail for reasons that have nothing to do with layout.
    ASSERT_NE(mono, GetCurrentPaneFontList()->GetDefaultFont());
    EXPECT_EQ(mono->GetCharWidth(' '), 5);
    EXPECT_EQ(mono->GetCharWidth('a'), 5);
    EXPECT_EQ(mono->GetKerning('A', 'V'), -2);
    EXPECT_EQ(mono->GetLeading(), 2);
    EXPECT_EQ(mono->GetAscent(), 8);
    EXPECT_EQ(mono->GetMaxDescent(), 2);
    EXPECT_EQ(GetCurrentPaneFontList()->GetFont(kTall)->GetLeading(), 3);
}

// A span counts all the characters a line holds, including its closing space or return, while its
// width ends at the last visible letter. That is why {0, 6} can go with a width of 29.
struct BreakCase {
    const char *name;
    const char *text;
    int32_t width;
    std::vector<Span> spans;
    std::vector<int32_t> widths;
};

TEST_F(LineLayoutTest, BreaksLinesAtSpacesAndTabsOnly) {
    // Four characters measure 23 and a fifth makes 29, so width 23 holds exactly four. In "ab-cd
    // ef" at 35, the first five take 29 and "e" would make 41, so the line breaks after the space:
    // six characters, 29 wide. The literals with \x01 are split in two because a hex escape runs
    // on through letters such as c, d and e.
    const std::vector<BreakCase> cases = {
        {"a long word breaks at the first character that does not fit",
         "abcdefgh",
         23,
         {{0, 4}, {4, 4}},
         {23, 23}},
        {"a character wider than the line stands alone", "ab", 3, {{0, 1}, {1, 1}}, {5, 5}},
        {"a hyphen is an ordinary character", "ab-cd ef", 23, {{0, 4}, {4, 4}}, {23, 23}},
        {"a break keeps its space but not its width", "ab-cd ef", 35, {{0, 6}, {6, 2}}, {29, 11}},
        {"a wrapped line's leading space joins the line before",
         "abc  def",
         20,
         {{0, 5}, {5, 3}},
         {17, 17}},
        {"after a return the space stays", "abc\r def", 100, {{0, 4}, {4, 4}}, {17, 23}},
        {"a final return adds an empty line", "abc\r", 100, {{0, 4}, {4, 0}}, {17, 0}},
        {"a wrapped line's leading tab joins the line before",
         "abcd \tef",
         23,
         {{0, 6}, {6, 2}},
         {23, 11}},
        {"text that fits is one line", "ab cd", 100, {{0, 5}}, {29}},
        {"the last of several spaces breaks, the width ends at the last letter",
         "ab   cdef",
         40,
         {{0, 5}, {5, 4}},
         {11, 23}},
        {"a character without a glyph takes no room and no spacing",
         "ab\x01"
         "cd ef",
         23,
         {{0, 6}, {6, 2}},
         {23, 11}},
        {"a character without a glyph past the last that fits goes to the next line",
         "abcd\x01"
         "e",
         23,
         {{0, 4}, {4, 2}},
         {23, 5}},
        {"a line of spaces has no width",
         "     abcdefgh",
         40,
         {{0, 5}, {5, 6}, {11, 2}},
         {0, 35, 11}},
    };
    for (const BreakCase &c : cases) {
        SCOPED_TRACE(c.name);
        CTextBox *box = Fixed(c.text, c.width);
        EXPECT_EQ(Spans(*box), c.spans);
        // Both bounds are needed: the spans comparison above does not stop the test, and a missing
        // line is then reported by Line rather than read.
        for (size_t i = 0; i < c.widths.size() && i < c.spans.size(); ++i) {
            EXPECT_EQ(Line(*box, static_cast<int32_t>(i)).width, c.widths[i]) << "line " << i;
        }
    }
}

TEST_F(LineLayoutTest, LinesStackByTheFontsAndAFinalReturnGoesOneLineDown) {
    CTextBox *box = Fixed("abc\rdef\r", 100);
    // The first baseline is the ascent, 8; each later one adds leading 2 and point size 10. The
    // third belongs to the empty line that the closing return opens.
    EXPECT_EQ(Baselines(*box), (std::vector<int32_t>{8, 20, 32}));
    const CTextLineDesc &first = Line(*box, 0);
    EXPECT_EQ(first.ascent, 8);
    EXPECT_EQ(first.descent, 2);
    // Ascent 8, descent 2 and one more row make 11, the height of lineRect too. The return is
    // counted in the line but not in visibleCount.
    EXPECT_EQ(first.height, 11);
    EXPECT_EQ(first.visibleCount, 3);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.lineRect, XRect(0, 0, 17, 11));
    EXPECT_EQ(first.tabs, nullptr);
}

TEST_F(LineLayoutTest, KerningComesFromTheBoxFontButNotAtALineStart) {
    // 5 for the A, 1 of spacing, -2 of kerning and 5 for the V make 9. Kerning carried over a line
    // break would show below as a V of width 3 instead of 5.
    EXPECT_EQ(Line(*Fixed("AV", 100), 0).width, 9);
    // "AAAA" fills the line; the V that starts the next line is not kerned against its A.
    CTextBox *box = Fixed("AAAAV", 24);
    EXPECT_EQ(Spans(*box), (std::vector<Span>{{0, 4}, {4, 1}}));
    EXPECT_EQ(Line(*box, 1).width, 5);
}

// Each gap is the width a tab takes up in the laid-out line, listed in the order of the tabs;
// textLeft moves the left edge of the text rectangle.
struct TabCase {
    const char *name;
    const char *text;
    std::vector<CTextTabStop> stops;
    std::vector<int16_t> gaps;
    int32_t width;
    int32_t textLeft = 0;
};

TEST_F(LineLayoutTest, TabFieldsLeaveTheirGapsInTheLine) {
    using S = CTextTabStop;
    // "ab" and its spacing reach 12, so a default stop at 20 leaves 8 and "c" ends at 25. Before a
    // right stop at 100, "cde" takes 18 with its spacing, leaving 100 - 12 - 18 = 70. Centred on
    // 50, "abcd" takes 24, half on each side, so the gap is 38. For the full stop at 60, "12"
    // takes 12 and half the point 3, leaving 45. A field too wide for its stop gets a gap of 0.
    // With the rectangle at 10, the right stop lies 90 into the line and the gap drops to 60.
    const std::vector<TabCase> cases = {
        {"a default stop is the next multiple of 20", "ab\tc", {}, {8}, 25},
        {"default stops count from the line, not the box", "ab\tc", {}, {8}, 25, 7},
        {"two default stops", "a\t\tb", {}, {14, 20}, 45},
        {"a left stop", "ab\tc", {Stop(30, S::kLeft)}, {18}, 35},
        {"a stop already passed is skipped",
         "abc\td",
         {Stop(10, S::kLeft), Stop(50, S::kLeft)},
         {32},
         55},
        {"the text after a right stop ends at it", "ab\tcde", {Stop(100, S::kRight)}, {70}, 100},
        {"a right field too wide goes on from the tab",
         "abcd\tefghij",
         {Stop(40, S::kRight)},
         {0},
         59},
        {"a centred field", "\tabcd", {Stop(50, S::kCentre)}, {38}, 62},
        {"a centred field too wide goes on from the tab",
         "ab\tcdefgh",
         {Stop(20, S::kCentre)},
         {0},
         47},
        {"centred on the full stop", "\t12.5", {Stop(60, S::kOnChar, '.')}, {45}, 69},
        {"a right stop measured from the text rectangle",
         "ab\tcde",
         {Stop(100, S::kRight)},
         {60},
         90,
         10},
    };
    for (const TabCase &c : cases) {
        SCOPED_TRACE(c.name);
        CTextBox *box = Fixed("", 300);
        box->SetTextRect(XRect(c.textLeft, 0, 300, 400));
        for (const CTextTabStop &stop : c.stops) {
            box->GetTabStops().Add(stop);
        }
        // Assigning to the buffer does not lay anything out here; the stops and the text take
        // effect together in the Reflow that follows.
        box->GetText() = c.text;
        box->Reflow(nullptr, false);
        ASSERT_EQ(box->GetLineCount(), 1);
        const CTextLineDesc &line = Line(*box, 0);
        ASSERT_NE(line.tabs, nullptr);
        std::vector<int16_t> gaps;
        // In a laid-out line the list reuses CTextTabStop, but `position` holds the width of the
        // gap, not the place of a stop.
        for (const CTextTabStop &tab : *line.tabs) {
            gaps.push_back(tab.position);
        }
        EXPECT_EQ(gaps, c.gaps);
        EXPECT_EQ(line.width, c.width);
        EXPECT_EQ(line.x, c.textLeft);
    }
}

TEST_F(LineLayoutTest, ATabFieldUndoesItsLastCharacter) {
    CTextTabField field(0, 20);
    int32_t x = 10;
    // The pen jumps from 10 to the stop at once. Text in a right field grows leftwards from there,
    // so x stays at 100 while characters are added and undone.
    field.SetTab(Stop(100, CTextTabStop::kRight), x);
    EXPECT_EQ(x, 100);
    field.AddChar(6, x, 'a');
    field.AddChar(6, x, 'b');
    // Room left before the stop: 100 - 10 is 90, less two characters of 6 makes 78. Undoing one
    // gives its 6 back, making 84.
    EXPECT_EQ(field.Remaining(), 78);
    field.Undo(x);
    EXPECT_EQ(field.GetLeftWidth(), 6);
    EXPECT_EQ(field.Remaining(), 84);
    EXPECT_EQ(x, 100);
    // Taking the tabs hands the list over and leaves the field with none, so a second call gives
    // null.
    auto tabs = field.TakeTabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(field.TakeTabs(), nullptr);
}

TEST_F(LineLayoutTest, ATallerStyleRunLowersItsOwnLine) {
    CTextBox *plain = Fixed("aaa\rbbb\rccc", 100);
    EXPECT_EQ(Baselines(*plain), (std::vector<int32_t>{8, 20, 32}));

    CTextBox *box = Fixed("aaa\rbbb\rccc", 100);
    CTextStyleRun run;
    // Index 4 is the first "b", since the return at 3 counts as a character; the run ends before
    // the return at 7, which keeps the box font.
    run.first = 4;
    run.length = 3;
    run.fontId = kTall;
    box->GetStyleRuns().Add(run);
    box->Reflow(nullptr, false);
    // The tall line drops by its point size; the next keeps the box font's size but takes the
    // tall font's leading, the largest met on the line before.
    EXPECT_EQ(Baselines(*box), (std::vector<int32_t>{8, 28, 41}));
    EXPECT_EQ(Line(*box, 1).ascent, 14);
    EXPECT_EQ(Line(*box, 1).descent, 4);
    EXPECT_EQ(Line(*box, 0).ascent, 8);
    EXPECT_EQ(Line(*box, 2).ascent, 8);
    // Widths stay the box font's.
    EXPECT_EQ(Line(*box, 1).width, 17);
    EXPECT_EQ(box->GetStyleFont(5)->GetId(), kTall);
    EXPECT_EQ(box->GetStyleFont(7)->GetId(), kMono);
}

// Where style runs overlap, the first one listed gives a character its font; a run reaching
// outside the text counts for the characters it holds. Each box lays out as one with the same
// fonts in plain runs.
TEST_F(LineLayoutTest, TheFirstOfOverlappingStyleRunsGivesTheFont) {
    struct Run {
        int32_t first;
        int32_t length;
        int32_t fontId;
    };
    // Returns what the fonts change: the baselines and the ascent of the third line, enough to
    // tell which line holds the tall font.
    const auto layout = [&](const std::vector<Run> &runs) {
        CTextBox *box = Fixed("aaa\rbbb\rccc", 100);
        for (const Run &r : runs) {
            CTextStyleRun run;
            run.first = r.first;
            run.length = r.length;
            run.fontId = r.fontId;
            box->GetStyleRuns().Add(run);
        }
        box->Reflow(nullptr, false);
        return std::make_pair(Baselines(*box), Line(*box, 2).ascent);
    };
    // The tall run is listed first and wins on 4 to 6. In the next case the run over the whole
    // text comes first and hides it, leaving a plain layout.
    EXPECT_EQ(layout({{4, 3, kTall}, {0, 100, kMono}}), layout({{4, 3, kTall}}));
    EXPECT_EQ(layout({{0, 100, kMono}, {4, 3, kTall}}), layout({{0, 1, kMono}}));
    // The run from -5 with length 6 covers only character 0, and the one from 9 only the last two
    // characters, 9 and 10.
    EXPECT_EQ(layout({{-5, 6, kMono}, {9, 1000, kTall}}), layout({{9, 2, kTall}}));
    // Shows that a tall run does change the result; without this, the equalities above would also
    // hold if style runs were ignored.
    EXPECT_NE(layout({{9, 2, kTall}}), layout({{0, 1, kMono}}));
}

// A box laid out again reuses its lines: each text in turn, longer and shorter, with tabs, kerned
// pairs and a taller run starting and ending inside words, gives the lines a new box gives.
TEST_F(LineLayoutTest, LayingOutAgainGivesTheLinesOfANewBox) {
    // Writes the fields that must not keep values from an earlier layout into one text, so two
    // boxes compare in a single step and a difference can be read in the failure message.
    const auto dump = [](const CTextBox &box) {
        std::string out;
        for (auto *l = box.GetLines().First(); l != nullptr; l = CTextLineDescList::Next(l)) {
            out += std::to_string(l->firstIndex) + "+" + std::to_string(l->count) + "/" +
                   std::to_string(l->visibleCount) + " b" + std::to_string(l->baseline) + " x" +
                   std::to_string(l->x) + " w" + std::to_string(l->width) + " a" +
                   std::to_string(l->ascent) + " d" + std::to_string(l->descent) + " r" +
                   std::to_string(l->lineRect.right) + " s" + std::to_string(l->spaceStretch) +
                   " d" + std::to_string(l->displayRect.top) + " t";
            // A line without tabs has a null list, for which an empty one stands in.
            for (const CTextTabStop &tab : l->tabs ? *l->tabs : CTextTabList{}) {
                out += std::to_string(tab.position) + ",";
            }
            out += "\n";
        }
        return out;
    };
    // Characters 7 to 15: in the first text this starts at the "c" of "abc" and ends at the "i" of
    // "fghij". In the short texts the run lies wholly or partly past the end.
    const auto styled = [](CTextBox &box) {
        CTextStyleRun run;
        run.first = 7;
        run.length = 9;
        run.fontId = kTall;
        box.GetStyleRuns().Add(run);
    };
    // The order matters: a long text before a short and an empty one leaves lines over, and the
    // long one after them needs new lines again.
    const std::vector<std::string> texts = {
        "AVAV abc\tde fghij klmno\tpq AV rstu vwxyz abc def\rghi jkl mno pqr stu vwx",
        "ab\tcd",
        "",
        "abc defgh\tij AVAVAV klm nop qrs tuv wxy zab cde fgh ijk lmn opq rst uvw xyz",
        "abc def",
    };
    // Justifying is tried as well because it fills in the space stretches, which a reused line
    // could carry over.
    for (const uint8_t alignment : {CTextBox::kAlignLeft, CTextBox::kAlignJustify}) {
        CTextBox *again = Fixed("", 70, 400, kMono, alignment);
        styled(*again);
        for (const std::string &text : texts) {
            SCOPED_TRACE(text);
            again->GetText() = text.c_str();
            again->Reflow(nullptr, false);
            CTextBox *fresh = Fixed(text, 70, 400, kMono, alignment);
            // Fixed has already laid the box out without the run, so the run needs a second layout
            // to count.
            styled(*fresh);
            fresh->Reflow(nullptr, false);
            EXPECT_EQ(dump(*again), dump(*fresh));
            EXPECT_EQ(again->GetLineCount(), fresh->GetLineCount());
        }
    }
}

TEST_F(LineLayoutTest, AStyleRunNamingAMissingFontMeasuresWithTheDefaultFont) {
    CTextBox *box = Fixed("aaa\rbbb", 100);
    CTextStyleRun run;
    run.first = 4;
    run.length = 3;
    run.fontId = kMissing;
    box->GetStyleRuns().Add(run);
    box->Reflow(nullptr, false);
    CTextFont *fallback = GetCurrentPaneFontList()->GetDefaultFont();
    EXPECT_EQ(box->GetStyleFont(4), fallback);
    // The first line's baseline 8, the box font's leading 2, then the point size of the default
    // font. The width below is still measured with the box font.
    EXPECT_EQ(Line(*box, 1).baseline, 8 + 2 + fallback->GetPointSize());
    EXPECT_EQ(Line(*box, 1).width, 17);
}

TEST_F(LineLayoutTest, LineSpacingIsTheFontsLeadingOrAFixedValue) {
    CTextBox *box = Fixed("a\rb\rc", 100);
    EXPECT_EQ(box->GetLineSpacing(), CTextBox::kFontLeading);
    EXPECT_EQ(Baselines(*box), (std::vector<int32_t>{8, 20, 32}));
    // The fixed value replaces the leading but not the point size: each step is 10 + 5 = 15. The
    // text offset further down moves every baseline by 4 and leaves the steps alone.
    box->SetLineSpacing(5);
    box->Reflow(nullptr, false);
    EXPECT_EQ(Baselines(*box), (std::vector<int32_t>{8, 23, 38}));
    box->SetTextOffset(4);
    box->Reflow(nullptr, false);
    EXPECT_EQ(Baselines(*box), (std::vector<int32_t>{12, 27, 42}));
}

TEST_F(LineLayoutTest, AlignmentPlacesEveryLine) {
    const XRect rect(10, 0, 110, 400);
    // The rectangle runs from 10 to 110 and "abc" is 17 wide, leaving 83 free. Right alignment
    // starts at 110 - 17 = 93; centring puts the odd pixel on the left, 10 + 42 = 52.
    EXPECT_EQ(Line(*Fixed("abc", 200, 400, kMono, CTextBox::kAlignLeft, rect), 0).x, 10);
    EXPECT_EQ(Line(*Fixed("abc", 200, 400, kMono, CTextBox::kAlignRight, rect), 0).x, 93);
    EXPECT_EQ(Line(*Fixed("abc", 200, 400, kMono, CTextBox::kAlignCentre, rect), 0).x, 52);
    // The first set bit wins.
    EXPECT_EQ(
        Line(*Fixed("abc", 200, 400, kMono, CTextBox::kAlignRight | CTextBox::kAlignCentre, rect),
             0)
            .x,
        93);
}

TEST_F(LineLayoutTest, JustifiedLinesStretchTheirSpaces) {
    // The stretch is the whole new width of a space, not an addition to it: 50 - 29 = 21 free
    // pixels and the space's own 5 make 26. This line is also the last of its text, and is
    // justified all the same.
    const CTextLineDesc &one = Line(*Fixed("ab cd", 50, 400, kMono, CTextBox::kAlignJustify), 0);
    EXPECT_EQ(one.spaceStretch, 26);
    EXPECT_EQ(one.lastSpaceStretch, 26);
    const CTextLineDesc &three =
        Line(*Fixed("a b c d", 51, 400, kMono, CTextBox::kAlignJustify), 0);
    // The line is 41 wide, so 10 free pixels and three spaces of 5 make 25: 8 for each space, and
    // the odd pixel goes to the last one, making 9.
    EXPECT_EQ(three.spaceStretch, 8);
    EXPECT_EQ(three.lastSpaceStretch, 9);
    EXPECT_EQ(three.x, 0);
    // Every line is justified, the last included; a line without spaces keeps its spacing.
    CTextBox *box = Fixed("ab cd efghi jk", 35, 400, kMono, CTextBox::kAlignJustify);
    ASSERT_EQ(box->GetLineCount(), 3);
    EXPECT_EQ(Line(*box, 0).spaceStretch, 35 + 5 - 29);
    // "efghi" keeps its closing space in the span, but that space lies past the visible text and
    // gives nothing to stretch.
    EXPECT_EQ(Line(*box, 1).spaceStretch, 0);
    EXPECT_EQ(Line(*box, 2).spaceStretch, 0);
}

TEST_F(LineLayoutTest, AWidthOfZeroEndsWithOneCharacterALine) {
    CTextBox *box = Fixed("ab c", 100);
    box->SetTextRect(XRect(0, 0, 0, 400));
    // LayoutLines is called directly with a width of 0. No character fits, yet every line takes at
    // least one, and that is what brings the layout to an end.
    box->LayoutLines(400, 0);
    // The space after "b" starts a wrapped line, so it joins "b".
    EXPECT_EQ(Spans(*box), (std::vector<Span>{{0, 1}, {1, 2}, {3, 1}}));
}

TEST_F(LineLayoutTest, TextFlowsBesideFloatingObjects) {
    CTextBox *box = Fixed("", 100, 200);
    Float(*box, XRect(0, 0, 40, 30));
    box->GetText() = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
    box->Reflow(nullptr, false);
    ASSERT_GE(box->GetLineCount(), 4);
    // The lines have their tops at 0, 12, 24 and 36, so the first three start beside the 30 high
    // object and the fourth is clear of it. Two words, 53 wide, fit in the 60 free pixels, which
    // leaves text for the fourth line.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Line(*box, i).leftOffset, 40) << i;
        EXPECT_EQ(Line(*box, i).x, 40) << i;
    }
    EXPECT_EQ(Line(*box, 3).leftOffset, 0);
    EXPECT_EQ(Line(*box, 3).x, 0);
}

TEST_F(LineLayoutTest, OnlyFixedBoxesFloatKindOneObjects) {
    EmbedRef block(new Block(40, 30), nullptr, 0, nullptr);
    CTextBox *box = Fixed("", 100, 200);
    // The result is 1 when the box takes the object and 0 when it refuses. The key, 77, is kept
    // with the reference in the floating list.
    EXPECT_EQ(box->InsertEmbed(block, XPoint(0, 0), 77, 1), 1);
    ASSERT_TRUE(box->GetEmbeds().HasFloating());
    EXPECT_EQ(box->GetEmbeds().GetFloating().GetHead()->GetKey(), 77);
    box->GetText() = "aaaa";
    box->Reflow(nullptr, false);
    EXPECT_EQ(Line(*box, 0).leftOffset, 40);

    CTextBox wrapping(XPoint(0, 0), 60, CTextBuffer("a"), kMono, 0, XRect());
    // The same object is refused by a box that wraps at a width instead of being fixed, and below
    // the fixed box refuses one of kind 2. Neither refusal may add to a list.
    EXPECT_EQ(wrapping.InsertEmbed(block, XPoint(0, 0), 0, 1), 0);
    EXPECT_FALSE(wrapping.GetEmbeds().HasFloating());
    EmbedRef otherKind(new texttest::TestObject(), nullptr, 0, nullptr);
    otherKind.GetObject()->SetKindNumber(2);
    EXPECT_EQ(box->InsertEmbed(otherKind, XPoint(0, 0), 0, 1), 0);
    EXPECT_EQ(box->GetEmbeds().GetFloating().GetCount(), 1);
}

TEST_F(LineLayoutTest, ABandWithoutSevenFreePixelsGetsEmptyLines) {
    CTextBox *box = Fixed("", 100, 200);
    Float(*box, XRect(0, 0, 96, 30));
    box->GetText() = "ab";
    box->Reflow(nullptr, false);
    // The object leaves 4 of 100 pixels. Three lines are laid out empty, without using up any
    // text, and still step down by the usual 12, so the text comes on the fourth at 8 + 3 * 12 =
    // 44.
    EXPECT_EQ(Spans(*box), (std::vector<Span>{{0, 0}, {0, 0}, {0, 0}, {0, 2}}));
    EXPECT_EQ(Line(*box, 3).baseline, 44);
}

TEST_F(LineLayoutTest, TheTextNeverFlowsRightOfItsRectangle) {
    CTextBox *box = Fixed("", 100, 200, kMono, CTextBox::kAlignLeft, XRect(0, 0, 60, 200));
    Float(*box, XRect(0, 0, 30, 20));
    box->GetText() = "aaaa";
    box->Reflow(nullptr, false);
    int32_t left = 0;
    int32_t right = 0;
    // Asks for the free span directly. The object takes the columns up to 30, and the right end is
    // the text rectangle's 60 although the box goes on to 100.
    EXPECT_EQ(CTextLayout(*box).FindLineSpan(8, 8, 2, 0, left, right), 1);
    EXPECT_EQ(left, 30);
    EXPECT_EQ(right, 60);
    EXPECT_EQ(Line(*box, 0).rightOffset, 0);
}

TEST_F(LineLayoutTest, ANarrowBoxWithAFloatingObjectStillEnds) {
    // The rectangle is 5 wide, under the 7 pixels a band needs, even though the object stands to
    // the right of it.
    CTextBox *box = Fixed("", 100, 200, kMono, CTextBox::kAlignLeft, XRect(0, 0, 5, 200));
    Float(*box, XRect(50, 0, 60, 30));
    box->GetText() = "abc";
    box->Reflow(nullptr, false);
    // No band has room; while the object reaches below, lines stay empty, then each character
    // stands alone.
    const std::vector<Span> spans = Spans(*box);
    ASSERT_FALSE(spans.empty());
    int32_t placed = 0;
    for (const Span &span : spans) {
        EXPECT_LE(span.count, 1);
        placed += span.count;
    }
    // Each character is placed once, none lost or repeated. The limit on the line count only
    // guards against a layout that goes on adding empty lines, so no exact number is asked for.
    EXPECT_EQ(placed, 3);
    EXPECT_LT(spans.size(), 10u);
}

TEST_F(LineLayoutTest, LinesPastTheSixteenBitRangeAreCut) {
    CTextBox *box = Fixed("a\rb\rc", 100);
    box->SetLineSpacing(30000);
    box->Reflow(nullptr, false);
    // A step is 10 + 30000, so the second baseline is 30018. The third would be 60028, past the
    // 32767 of a signed 16-bit value, and its line is left out.
    EXPECT_EQ(Baselines(*box), (std::vector<int32_t>{8, 30018}));
}

TEST_F(LineLayoutTest, SizeToLinesSizesWrappingBoxesAndLabels) {
    CTextBox wrapping(XPoint(5, 5), 60, CTextBuffer("aaaa bbbb cccc"), kMono, CTextBox::kAlignLeft,
                      XRect());
    EXPECT_EQ(Spans(wrapping), (std::vector<Span>{{0, 10}, {10, 4}}));
    // The width stays at the 60 given and only the height follows the lines: the last baseline,
    // 20, and 4 pixels more.
    EXPECT_EQ(wrapping.GetSpriteSize(), XPoint(60, 20 + 2 + 2));

    CTextBox label(XPoint(5, 5), CTextBuffer("abc"), kMono);
    // A label takes its size from its text, 17 by 11 for three letters, and holds no line records
    // at all.
    EXPECT_EQ(label.GetSpriteSize(), XPoint(17, 11));
    EXPECT_EQ(label.GetTextRect(), XRect(0, 0, 17, 11));
    EXPECT_EQ(label.GetLineCount(), 0);
}

TEST_F(LineLayoutTest, SampleFontLinesMeasureWhatTheFontDraws) {
    const char *text = "The heron flew over the quiet harbour while seven kites drifted above "
                       "the island,\tand the children counted boats by the pier. AVA WAVE "
                       "Tokyo-Yokohama is a very-long-hyphenated-word-that-must-break-somewhere.";
    CTextBox *box = Fixed(text, 200, 400, textmodtest::kDefaultFont);
    CTextFont *font = box->GetFont();
    ASSERT_GT(box->GetLineCount(), 3);
    int32_t expectedFirst = 0;
    for (auto *line = box->GetLines().First(); line != nullptr;
         line = CTextLineDescList::Next(line)) {
        // Every line must start where the one before ended; with the sum checked after the loop,
        // this shows that no character is skipped or laid out twice.
        EXPECT_EQ(line->firstIndex, expectedFirst);
        EXPECT_LE(line->width, 200);
        // The font's measuring gets the line's own tab gaps and only its visible characters, since
        // closing spaces do not count in the width.
        EXPECT_EQ(line->width, font->MeasureWidth(box->GetText(), line->firstIndex,
                                                  line->visibleCount, line->tabs.get()))
            << "line at " << line->firstIndex;
        expectedFirst += line->count;
    }
    EXPECT_EQ(expectedFirst, box->GetText().GetLength());
}

// ---- Directives ----

struct DirectiveCase {
    const char *text;
    int16_t position;
    uint32_t alignment;
    uint8_t character;
};

TEST_F(LineLayoutTest, TabDirectivesReadTheirFields) {
    // The alignment names are matched by case, so "kright" falls back to left but keeps its
    // character. A tab in the character's place counts as none, and text without a number gives
    // position 0.
    const std::vector<DirectiveCase> cases = {
        {"100 kRight .", 100, CTextTabStop::kRight, '.'},
        {"40 kCentered x", 40, CTextTabStop::kCentre, 'x'},
        {"60 kCenteredOn .", 60, CTextTabStop::kOnChar, '.'},
        {"20 kLeft", 20, CTextTabStop::kLeft, CTextTabStop::kNoChar},
        {"20 kright .", 20, CTextTabStop::kLeft, '.'},
        {"30 anything \t", 30, CTextTabStop::kLeft, CTextTabStop::kNoChar},
        {"", 0, CTextTabStop::kLeft, CTextTabStop::kNoChar},
        {"nonsense", 0, CTextTabStop::kLeft, CTextTabStop::kNoChar},
    };
    CTextBox *box = Fixed("", 100);
    for (const DirectiveCase &c : cases) {
        SCOPED_TRACE(c.text);
        CTextBuffer directive(c.text);
        int32_t position = 0;
        // Even an empty or senseless directive is accepted and adds a stop. The code is written "
        // tab" because it needs four characters.
        EXPECT_EQ(ReadFormatDirective(box, directive, position, MakeFourCharCode(" tab")), 1);
        EXPECT_LE(position, directive.GetLength());
        // All cases add to the same box, so the stop just read is the last in the list.
        const CTextTabStop &stop = *box->GetTabStops().ElementAt(box->GetTabStops().GetCount() - 1);
        EXPECT_EQ(stop.position, c.position);
        EXPECT_EQ(stop.alignment, c.alignment);
        EXPECT_EQ(stop.character, c.character);
    }
}

TEST_F(LineLayoutTest, ParagraphAndStyleDirectivesAreKept) {
    CTextBox *box = Fixed("", 100);
    // This has to come before any run is added: a box without style runs has no list to find,
    // which is not the same as an empty list.
    EXPECT_EQ(box->GetFormats().FindStyleRuns(), nullptr);
    // 70000 does not fit in 16 bits and -5 needs its sign, so both would show a field read too
    // narrowly or without a sign.
    CTextBuffer paragraph("7 70000 -5");
    int32_t position = 0;
    EXPECT_EQ(ReadFormatDirective(box, paragraph, position, MakeFourCharCode("pgph")), 1);
    const CTextParagraph &p = *box->GetParagraphs().ElementAt(0);
    EXPECT_EQ(p.value, 7);
    EXPECT_EQ(p.valueA, 70000);
    EXPECT_EQ(p.valueB, -5);

    // The fields are the font id, the length and two further values. The start is not among them;
    // it is 0 here, in a box without text.
    CTextBuffer style("900009 12 1 2");
    position = 0;
    EXPECT_EQ(ReadFormatDirective(box, style, position, MakeFourCharCode("styl")), 1);
    const CTextStyleRun &run = *box->GetStyleRuns().ElementAt(0);
    EXPECT_EQ(run.first, 0);
    EXPECT_EQ(run.fontId, 900009);
    EXPECT_EQ(run.length, 12);
    EXPECT_EQ(run.valueA, 1);
    EXPECT_EQ(run.valueB, 2);
    EXPECT_EQ(run.charMap, nullptr);

    // Fields missing at the end read as 0 and the run is still added, while the position stays
    // within the text.
    CTextBuffer truncated("900009");
    position = 0;
    EXPECT_EQ(ReadFormatDirective(box, truncated, position, MakeFourCharCode("styl")), 1);
    EXPECT_EQ(box->GetStyleRuns().ElementAt(1)->length, 0);
    EXPECT_LE(position, truncated.GetLength());

    EXPECT_EQ(ReadFormatDirective(nullptr, style, position, MakeFourCharCode("styl")), 0);
    // Set back to 0 so that the check below shows an unknown code reading nothing at all. Neither
    // refused call may leave a run behind.
    position = 0;
    EXPECT_EQ(ReadFormatDirective(box, style, position, MakeFourCharCode("pict")), 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(box->GetStyleRuns().GetCount(), 2);
}

TEST_F(LineLayoutTest, FreshRecordsHoldTheirDefaults) {
    EXPECT_EQ(CTextStyleRun().fontId, 900012);
    EXPECT_EQ(CTextParagraph().value, 26228);
    EXPECT_EQ(CTextTabStop().position, -1);
    // Each direction without a bit gets its default, left or top. kAlignSpread counts as the
    // vertical choice, so it gains left but not top.
    EXPECT_EQ(CTextBox::NormaliseAlignment(0), CTextBox::kAlignLeft | CTextBox::kAlignTop);
    EXPECT_EQ(CTextBox::NormaliseAlignment(CTextBox::kAlignRight),
              CTextBox::kAlignRight | CTextBox::kAlignTop);
    EXPECT_EQ(CTextBox::NormaliseAlignment(CTextBox::kAlignSpread),
              CTextBox::kAlignLeft | CTextBox::kAlignSpread);
}

} // namespace
