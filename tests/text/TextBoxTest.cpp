/*
 * Drives CTextBox in a pane through layout, drawing, scrolling, mouse presses, drags and keys, and
 * checks the results in its line list, its caret, its selection and the pixels of its own pixel
 * map. Text assigned through GetText reaches the lines and the picture by way of Reflow, so such a
 * change is followed by that call before anything is measured. Boxes in the pane share its active
 * group, which keeps the focus on one editable box at a time, and the pane's text, which serves as
 * their clipboard.
 */
#include "framework/display/XBaseTracker.h"
#include "framework/media/XPixelMap.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "tests/text/LayoutTestSupport.h"
#include "text/CCursor.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextBoxTrackers.h"
#include "text/CTextCharMap.h"
#include "text/CTextFontList.h"
#include "text/CTextLayerPane.h"
#include "text/CTextSelection.h"

using namespace layouttest;
using fonttest::PixelAt;
using fonttest::Row;

namespace {

// The expected numbers in these tests follow from the mono test font. A letter is 5 pixels wide
// with 1 blank after it, so character n starts at x = 6n, and the caret before it stands at 6n -
// 1, or at 0 for the first. A line is 11 rows high and the next one starts 12 rows lower. "ab" is
// therefore 11 wide, and the caret after it stands at x = 11.
class TextBoxTest : public LayoutScene {
protected:
    // A press handled by a box can leave a tracker current when the test sends no release. It is
    // deleted before the base scene is taken down, while the scene it was begun in still stands.
    // Without a current tracker this deletes null, which does nothing.
    void TearDown() override {
        delete XBaseTracker::GetCurrentTracker();
        LayoutScene::TearDown();
    }
    // An editable fixed box at the origin (the first one made takes the focus).
    CTextBox *Editable(const std::string &text, int32_t width = 100, int32_t height = 60,
                       const XPoint &at = XPoint()) {
        // The vector owns the box and the caller gets a plain pointer, which stays valid when the
        // vector grows because the box itself does not move. The 1 makes the box editable. With
        // the empty text rectangle the first letter starts at the box's left edge.
        boxes_.push_back(std::make_unique<CTextBox>(XRect(at, XSize(width, height)), 1,
                                                    CTextBuffer(text.c_str()), kMono,
                                                    CTextBox::kAlignLeft, XRect()));
        return boxes_.back().get();
    }
    // The position is in the pane's coordinates, so it equals an offset inside the box just for
    // boxes placed at the origin. The box must be editable, since others have no caret to ask.
    static XPoint CaretAt(CTextBox &box) { return box.GetCaret()->GetPosition(); }
    // A box that is not editable has a null caret, which counts here as not showing.
    static bool CaretShows(CTextBox &box) {
        return box.GetCaret() != nullptr && box.GetCaret()->IsVisible();
    }
};

// ---- Sizes and layout modes ----

TEST_F(TextBoxTest, ALabelTakesExactlyItsTextsSize) {
    // The expected size comes from the label's own font instead of fixed numbers. The height is
    // the larger of the font's and the text's ascent, plus one row for the baseline, plus the
    // text's descent. The mono case below gives the same rule in plain numbers: 11 by 11 for "ab".
    CTextBox label(XPoint(3, 4), CTextBuffer("Harbour"), textmodtest::kDefaultFont);
    CTextFont *font = label.GetFont();
    CTextMetrics metrics;
    font->Measure(label.GetText(), metrics, nullptr);
    // As tall as the font reaches above the baseline, as deep as the text reaches below it.
    const int32_t height =
        std::max<int32_t>(font->GetAscent(), metrics.ascent) + 1 + metrics.descent;
    EXPECT_EQ(label.GetBoxBounds(), XRect(3, 4, 3 + metrics.width, 4 + height));
    EXPECT_EQ(CTextBox(XPoint(0, 0), CTextBuffer("ab"), kMono).GetSpriteSize(), XPoint(11, 11));
}

TEST_F(TextBoxTest, AWrappingBoxGrowsAndShrinksWithItsText) {
    // Four letters and their space take 30 pixels, so two words fill the width of 60 and four
    // words make two lines. The height is then 2 * 12 = 24, and it returns to 12 for a single
    // line. The width given to the constructor is kept throughout.
    CTextBox box(XPoint(0, 0), 60, CTextBuffer("aaaa"), kMono, 0, XRect());
    EXPECT_EQ(box.GetSpriteSize(), XPoint(60, 12));
    box.GetText() = "aaaa bbbb cccc dddd";
    box.Reflow(nullptr, false);
    EXPECT_EQ(box.GetLineCount(), 2);
    EXPECT_EQ(box.GetSpriteSize(), XPoint(60, 24));
    box.GetText() = "a";
    box.Reflow(nullptr, false);
    EXPECT_EQ(box.GetSpriteSize(), XPoint(60, 12));
}

TEST_F(TextBoxTest, AFixedBoxScrollsByWholeLines) {
    CTextBox *box = Fixed("a\rb\rc\rd\re\rf", 100, 40);
    ASSERT_EQ(box->GetLineCount(), 6);
    EXPECT_EQ(box->GetLastVisibleLine(), 2);
    // Past the end stops as soon as the last line shows whole.
    EXPECT_EQ(box->ScrollBy(10, true), 1);
    EXPECT_EQ(box->GetFirstVisibleLine(), 3);
    EXPECT_TRUE(box->IsLineVisible(5));
    EXPECT_EQ(box->ScrollBy(1, true), 0);
    EXPECT_EQ(box->PageUp(), 1);
    EXPECT_EQ(box->GetFirstVisibleLine(), 0);
    EXPECT_EQ(box->PageDown(), 1);
    EXPECT_EQ(box->GetFirstVisibleLine(), 3);
    EXPECT_EQ(box->ScrollToLine(0), 1);
    EXPECT_EQ(box->GetFirstVisibleLine(), 0);
    EXPECT_EQ(box->ScrollToLine(4), 1);
    EXPECT_EQ(box->GetFirstVisibleLine(), 2);
    EXPECT_EQ(box->ScrollToBottom(), 1);
    EXPECT_EQ(box->GetFirstVisibleLine(), 3);
    EXPECT_EQ(box->ScrollToTop(), 1);
    EXPECT_EQ(box->GetFirstVisibleLine(), 0);

    // A wrapping box has grown to hold its lines, so there is nothing hidden to scroll to and the
    // calls report no movement.
    CTextBox wrapping(XPoint(0, 0), 60, CTextBuffer("a\rb"), kMono, 0, XRect());
    EXPECT_EQ(wrapping.ScrollBy(1, true), 0);
    EXPECT_EQ(wrapping.PageDown(), 0);
}

TEST_F(TextBoxTest, APageScrollDrawsTheNewPage) {
    // Each line has one letter more than the line before, so the number of glyphs in a pixel row
    // tells which line was drawn there. After the page down the top line is "dddd", four glyphs.
    // No RedrawAll is called, so the scroll itself must have refreshed the picture.
    CTextBox *box = Fixed("a\rbb\rccc\rdddd\reeeee\rffffff", 100, 40);
    ASSERT_EQ(box->PageDown(), 1);
    ASSERT_EQ(box->GetFirstVisibleLine(), 3);
    EXPECT_EQ(Row(*box->GetPixelMap(), 5, 0, 30), "55555.55555.55555.55555.......");
    ASSERT_EQ(box->PageUp(), 1);
    EXPECT_EQ(Row(*box->GetPixelMap(), 5, 0, 12), "55555.......");
}

TEST_F(TextBoxTest, AFrameIsCutToHalfTheSmallerSide) {
    // Half the smaller side is 20 / 2 = 10, so a width of 50 becomes 10 and row 9 is the last row
    // of the upper band. A negative width becomes 0.
    CTextBox *box = Fixed("", 40, 20);
    box->SetFrameColor(7);
    box->SetFrameWidth(50);
    box->RedrawAll();
    EXPECT_EQ(box->GetFrameWidth(), 10);
    EXPECT_EQ(PixelAt(*box->GetPixelMap(), 20, 9), 7);
    box->SetFrameWidth(-3);
    EXPECT_EQ(box->GetFrameWidth(), 0);
}

// One alignment and the top of each line it should give. In a box 100 rows high a line of 11
// leaves 89 free: the bottom alignment puts all of it above the line, and the middle one puts
// half, rounded down to 44. Spreading puts the last line at 89, with the first of two at 0.
struct VerticalCase {
    const char *name;
    const char *text;
    uint8_t alignment;
    std::vector<int32_t> tops;
};

TEST_F(TextBoxTest, LinesTakeTheVerticalAlignment) {
    const std::vector<VerticalCase> cases = {
        {"top", "ab", CTextBox::kAlignTop, {0}},
        {"bottom", "ab", CTextBox::kAlignBottom, {89}},
        {"centred", "ab", CTextBox::kAlignMiddle, {44}},
        {"spread, one line takes all the free height", "ab", CTextBox::kAlignSpread, {89}},
        {"spread, two lines", "a\rb", CTextBox::kAlignSpread, {0, 89}},
    };
    for (const VerticalCase &c : cases) {
        SCOPED_TRACE(c.name);
        CTextBox *box = Fixed(c.text, 100, 100, kMono, c.alignment);
        std::vector<int32_t> tops;
        for (auto *line = box->GetLines().First(); line != nullptr;
             line = CTextLineDescList::Next(line)) {
            tops.push_back(line->displayRect.top);
        }
        EXPECT_EQ(tops, c.tops);
    }
}

TEST_F(TextBoxTest, SettersReflowAndPlaceAgain) {
    CTextBox *box = Fixed("abc", 100, 40);
    // A value with no vertical part reads back with the top alignment joined to it. "abc" is 17
    // pixels wide, so its left edge moves to 100 - 17 = 83.
    box->SetAlignment(CTextBox::kAlignRight);
    EXPECT_EQ(box->GetAlignment(), CTextBox::kAlignRight | CTextBox::kAlignTop);
    EXPECT_EQ(box->GetLines().First()->x, 83);
    EXPECT_EQ(PixelAt(*box->GetPixelMap(), 84, 5), fonttest::kInk);
    EXPECT_EQ(PixelAt(*box->GetPixelMap(), 2, 5), 0);

    // The new frame is 40 wide, so the right-aligned text must be placed again, at 40 - 17 = 23.
    // Line positions count from the box's own left edge, not from the pane's, or the frame's left
    // of 10 would show in this number.
    box->SetFrame(XRect(10, 10, 50, 30));
    EXPECT_EQ(box->GetBoxBounds(), XRect(10, 10, 50, 30));
    EXPECT_EQ(box->GetSpriteSize(), XPoint(40, 20));
    EXPECT_EQ(box->GetLines().First()->x, 23);

    box->SetFont(kTall);
    EXPECT_EQ(box->GetFontId(), kTall);
    EXPECT_EQ(box->GetLines().First()->ascent, 14);

    CTextCharMap map;
    map.Set(fonttest::kInk, 9);
    box->SetCharMap(map);
    box->RedrawAll();
    EXPECT_EQ(PixelAt(*box->GetPixelMap(), 24, 5), 9);
    // The number set here is the one GetCharSpacing returns.
    box->SetFontNumber(3);
    EXPECT_EQ(box->GetCharSpacing(), 3);
}

// ---- Pictures ----

TEST_F(TextBoxTest, BoxesDrawBackgroundFrameAndText) {
    CTextBox *box = Fixed("ab", 40, 16, kMono, CTextBox::kAlignLeft, XRect(2, 2, 38, 14));
    box->SetBackColor(2);
    box->SetFrameColor(7);
    box->SetFrameWidth(1);
    box->RedrawAll();
    XPixelMap &map = *box->GetPixelMap();
    // The first 20 of the 40 columns, so the right side of the frame is not in the strings. The
    // text rectangle starts at (2, 2), which leaves one pixel of background between frame and ink.
    // The glyphs fill rows 2 to 12, 11 in all.
    const std::vector<std::string> golden = {
        "77777777777777777777", "72222222222222222222", "72555552555552222222",
        "72555552555552222222", "72555552555552222222", "72555552555552222222",
        "72555552555552222222", "72555552555552222222", "72555552555552222222",
        "72555552555552222222", "72555552555552222222", "72555552555552222222",
        "72555552555552222222", "72222222222222222222", "72222222222222222222",
        "77777777777777777777",
    };
    for (int32_t y = 0; y < 16; ++y) {
        EXPECT_EQ(Row(map, y, 0, 20), golden[static_cast<size_t>(y)]) << "row " << y;
    }
}

TEST_F(TextBoxTest, JustifiedTextAndAHighlightDraw) {
    // "a b" is 17 pixels wide on its own. The 3 left over in a width of 20 go into the space, so
    // the b starts at 15 instead of 12.
    CTextBox *justified = Fixed("a b", 20, 12, kMono, CTextBox::kAlignJustify);
    EXPECT_EQ(Row(*justified->GetPixelMap(), 5, 0, 20), "55555..........55555");

    CTextBox *box = Editable("abcd", 40, 12);
    // The highlight runs from the caret place before the b, x = 5, through the one after the c, x
    // = 17. The letters keep their ink, so in this row it shows just in the gaps at 5, 11 and 17.
    // Setting the range also hides the caret and updates the picture without a redraw call.
    box->GetSelection().SetRange(1, 3);
    EXPECT_EQ(Row(*box->GetPixelMap(), 5, 0, 24), "55555#55555#55555#55555.");
    EXPECT_EQ(PixelAt(*box->GetPixelMap(), 5, 5), CTextSelection::kHighlightColour);
    EXPECT_FALSE(CaretShows(*box));
}

TEST_F(TextBoxTest, ABackgroundSpriteIsDrawnAtItsOffset) {
    XPixelMap picture(128);
    // Finds the first pixel of the picture that is not 0, row by row, to have a point whose colour
    // differs from blank. The break leaves the inner loop and the test on ink.x ends the outer
    // one. A picture with no such pixel leaves -1, which the assertion below catches.
    XPoint ink(-1, -1);
    for (int32_t y = 0; y < picture.GetHeight() && ink.x < 0; ++y) {
        for (int32_t x = 0; x < picture.GetWidth(); ++x) {
            if (PixelAt(picture, x, y) != 0) {
                ink = XPoint(x, y);
                break;
            }
        }
    }
    ASSERT_GE(ink.x, 0);
    CTextBox *box = Fixed("", 60, 30);
    box->SetBackColor(3);
    box->SetBackgroundSprite(128, XPoint(2, 1));
    box->RedrawAll();
    EXPECT_EQ(PixelAt(*box->GetPixelMap(), ink.x + 2, ink.y + 1), PixelAt(picture, ink.x, ink.y));
    EXPECT_EQ(PixelAt(*box->GetPixelMap(), 59, 29), 3);
    // A picture that is not there leaves the colour.
    box->SetBackgroundSprite(123456);
    box->RedrawAll();
    EXPECT_EQ(PixelAt(*box->GetPixelMap(), ink.x + 2, ink.y + 1), 3);
}

// ---- Caret and selection ----

TEST_F(TextBoxTest, TheFirstEditableBoxTakesTheFocusAndShowsItsCaret) {
    CTextBox *first = Editable("ab");
    CTextBox *second = Editable("cd", 100, 60, XPoint(0, 100));
    EXPECT_TRUE(first->IsFocused());
    EXPECT_FALSE(second->IsFocused());
    EXPECT_TRUE(CaretShows(*first));
    EXPECT_FALSE(CaretShows(*second));
    EXPECT_EQ(Pane()->GetActiveGroup()->GetCurrentBox(), first);
    EXPECT_EQ(CaretAt(*first), XPoint(0, 0));
    // A position past the end is cut to the text's length, here 2, and the position really taken
    // is returned.
    EXPECT_EQ(first->SetCaretPosition(99), 2);
    EXPECT_EQ(CaretAt(*first), XPoint(11, 0));
}

TEST_F(TextBoxTest, TheCaretStandsWhereTheRulesPutIt) {
    // "abc " wraps before "def".
    CTextBox *box = Editable("abc def", 30);
    // Index 4 is both the end of the first line, after its trailing space, and the start of the
    // second. Setting it by number chooses the second line.
    ASSERT_EQ(box->GetLineCount(), 2);
    box->SetCaretPosition(4);
    EXPECT_EQ(CaretAt(*box), XPoint(0, 12)) << "after a wrapping space: the next line";
    int32_t hit = 0;
    EXPECT_EQ(box->CharIndexAtPoint(XPoint(29, 5), hit), 3) << "right of the line: its end";
    EXPECT_EQ(hit, 0);
    // The hit test also remembers which line was clicked, counted from 1. UpdateCaret(true) uses
    // that to settle the doubtful index 4 in favour of the first line, at x = 4 * 6 - 1 = 23.
    EXPECT_EQ(box->GetClickLine(), 1);
    box->UpdateCaret(true);
    EXPECT_EQ(CaretAt(*box), XPoint(23, 0)) << "the clicked line keeps it";

    box->GetText() = "abc\rdef";
    box->Reflow(nullptr, false);
    box->SetCaretPosition(4);
    EXPECT_EQ(CaretAt(*box), XPoint(0, 12)) << "after a return: the next line";
    box->SetCaretPosition(7);
    EXPECT_EQ(CaretAt(*box), XPoint(17, 12));
}

TEST_F(TextBoxTest, OnAJustifiedLineCaretClicksAndHighlightSeeTheStretchedSpace) {
    // "a b" justified in 20 pixels: the a at 0 to 4, the b at 15 to 19.
    boxes_.push_back(std::make_unique<CTextBox>(XRect(0, 0, 20, 12), 1, CTextBuffer("a b"), kMono,
                                                CTextBox::kAlignJustify, XRect()));
    CTextBox *box = boxes_.back().get();
    ASSERT_EQ(Row(*box->GetPixelMap(), 5, 0, 20), "55555..........55555");
    box->SetCaretPosition(2);
    EXPECT_EQ(CaretAt(*box), XPoint(14, 0)) << "just before the b, where it is drawn";

    // A click falls to the nearer edge of the character under it. The stretched space reaches from
    // the a to the b at 15, with its middle near 10, so x = 9 gives index 1 and x = 11 gives index
    // 2. Measured with the unstretched width, the same clicks would give other indices.
    struct Click {
        int32_t x;
        int32_t index;
    };
    for (const Click &click :
         {Click{2, 0}, Click{3, 1}, Click{9, 1}, Click{11, 2}, Click{16, 2}, Click{18, 3}}) {
        int32_t hit = 0;
        EXPECT_EQ(box->CharIndexAtPoint(XPoint(click.x, 5), hit), click.index) << "x " << click.x;
        EXPECT_EQ(hit, 1);
    }

    // The left edge is the caret place of the start, and the right edge, which is exclusive, is
    // the caret place of the end plus 1. For the b alone that is 14 and 20 + 1 = 21, one past the
    // box's own width of 20.
    struct Highlight {
        int32_t start;
        int32_t end;
        int32_t left;
        int32_t right;
    };
    // As on any line, a highlight runs one pixel past its last character.
    for (const Highlight &h : {Highlight{0, 1, 0, 6}, Highlight{2, 3, 14, 21},
                               Highlight{1, 2, 5, 15}, Highlight{0, 3, 0, 21}}) {
        box->GetSelection().SetRange(h.start, h.end);
        const XRect highlight = box->GetSelection().GetHighlight();
        EXPECT_EQ(highlight.left, h.left) << h.start << ".." << h.end;
        EXPECT_EQ(highlight.right, h.right) << h.start << ".." << h.end;
    }
    // The b's highlight leaves the stretched blank alone.
    box->GetSelection().SetRange(2, 3);
    EXPECT_NE(PixelAt(*box->GetPixelMap(), 13, 5), CTextSelection::kHighlightColour);
    EXPECT_EQ(PixelAt(*box->GetPixelMap(), 14, 5), CTextSelection::kHighlightColour);
}

TEST_F(TextBoxTest, PressesPlaceTheCaretAndDragsSelect) {
    // The box stands at 10, so the press at 10 + 13 is 13 inside it: on the c, which starts at 12,
    // and left of its middle, giving index 2. The drag to 31 lands on the left part of the e,
    // which starts at 30, giving index 5.
    CTextBox *box = Editable("abcd efgh", 100, 60, XPoint(10, 10));
    EXPECT_TRUE(box->HandleMouseDown(Mouse(XPoint(10 + 13, 15))));
    EXPECT_EQ(box->GetCaretPosition(), 2);
    auto *tracker = dynamic_cast<CTextSelectionTracker *>(XBaseTracker::GetCurrentTracker());
    ASSERT_NE(tracker, nullptr);
    tracker->TrackMove(Mouse(XPoint(10 + 31, 15)));
    EXPECT_EQ(box->GetSelection().GetStart(), 2);
    EXPECT_EQ(box->GetSelection().GetEnd(), 5);
    EXPECT_FALSE(CaretShows(*box));
    // Back onto the anchor: no highlight, the caret again.
    tracker->TrackMove(Mouse(XPoint(10 + 13, 15)));
    EXPECT_EQ(box->GetSelection().GetLength(), 0);
    EXPECT_TRUE(box->GetSelection().GetHighlight().IsEmpty());
    EXPECT_TRUE(CaretShows(*box));
    // The release ends the drag but does not free the tracker, so the test deletes it itself
    // before sending further presses.
    tracker->TrackEnd(Mouse(XPoint(10 + 13, 15), platform::WM_LBUTTONUP));
    delete tracker;

    // A fixed box that is not editable still places the index; a label takes no press.
    CTextBox *plain = Fixed("abcd", 100, 20);
    EXPECT_TRUE(plain->HandleMouseDown(Mouse(XPoint(13, 5))));
    EXPECT_EQ(plain->GetCaretPosition(), 2);
    EXPECT_EQ(plain->GetCaret(), nullptr);
    CTextBox label(XPoint(0, 300), CTextBuffer("ab"), kMono);
    EXPECT_FALSE(label.HandleMouseDown(Mouse(XPoint(3, 303))));

    // Below the last line: the end of the text.
    EXPECT_TRUE(box->HandleMouseDown(Mouse(XPoint(20, 60))));
    EXPECT_EQ(box->GetCaretPosition(), 9);
}

TEST_F(TextBoxTest, SelectionsFromAWrappedLineEndAndOfOneCharacter) {
    CTextBox *box = Editable("abc def ghi", 30);
    ASSERT_EQ(box->GetLineCount(), 3);
    // Index 4 lies on the wrap between the first two lines. The highlight must start with the
    // second one, not as a sliver at the end of the first.
    box->GetSelection().SetRange(4, 9);
    const XRect line2 = box->GetLines().GetLine(1)->displayRect;
    EXPECT_EQ(box->GetSelection().GetHighlight().top, line2.top);
    EXPECT_EQ(PixelAt(*box->GetPixelMap(), 20, 5), 0) << "the first line's end is not lit";

    box->GetSelection().SetRange(0, box->GetText().GetLength());
    EXPECT_FALSE(CaretShows(*box));
    // A range whose end lies before its start is not swapped: it becomes an empty selection at the
    // given start.
    box->GetSelection().SetRange(5, 2);
    EXPECT_EQ(box->GetSelection().GetStart(), 5);
    EXPECT_EQ(box->GetSelection().GetLength(), 0);

    CTextBox *narrow = Fixed("i", 40, 20);
    narrow->GetSelection().SetRange(0, 0);
    CTextBox *one = Editable("abc", 40, 20, XPoint(0, 200));
    one->GetSelection().SetRange(1, 2);
    EXPECT_GE(one->GetSelection().GetHighlight().Width(), 1);
}

// ---- Keys ----

TEST_F(TextBoxTest, KeysTypeMoveAndDelete) {
    CTextBox *box = Editable("", 100);
    // The character codes of '.', '(' and '%' are 46, 40 and 37, the same numbers as the key codes
    // for Delete, Down and Left used in these tests. The box must tell a typed character from a
    // key code, or these three would edit or move instead of being typed.
    EXPECT_EQ(box->HandleKeyEvent(Key(190, '.')), 1);
    EXPECT_EQ(box->HandleKeyEvent(Key('9', '(', false, true)), 1);
    EXPECT_EQ(box->HandleKeyEvent(Key('5', '%', false, true)), 1);
    EXPECT_EQ(Text(*box), ".(%");
    EXPECT_EQ(box->GetCaretPosition(), 3);
    EXPECT_EQ(box->HandleKeyEvent(Key(13, 13)), 1);
    EXPECT_EQ(Text(*box), ".(%\r");
    EXPECT_EQ(CaretAt(*box), XPoint(0, 12));
    EXPECT_EQ(box->HandleKeyEvent(Key(8, 8)), 1);
    // The backspace took the return away, leaving the caret at 3. Left moves it to 2, so Delete
    // removes the "%".
    EXPECT_EQ(box->HandleKeyEvent(Key(37)), 1);
    EXPECT_EQ(box->HandleKeyEvent(Key(46)), 1);
    EXPECT_EQ(Text(*box), ".(");
    // Backspace at the start and Delete at the end change nothing.
    box->SetCaretPosition(0);
    EXPECT_EQ(box->HandleKeyEvent(Key(8, 8)), 1);
    box->SetCaretPosition(2);
    EXPECT_EQ(box->HandleKeyEvent(Key(46)), 1);
    EXPECT_EQ(Text(*box), ".(");
    // Unarmed, the key's reflow is left to the caller.
    EXPECT_EQ(box->HandleKey(Key(190, '.'), false, false), 1);
    EXPECT_EQ(Text(*box), ".(.");
    // The text already holds three characters while the last line still ends at 2. Until the
    // caller reflows, the line list describes the old text.
    EXPECT_EQ(box->GetLines().Last()->End(), 2);
    box->Reflow(nullptr, false);
    EXPECT_EQ(box->GetLines().Last()->End(), 3);
    box->HandleKeyEvent(Key(8, 8));
    EXPECT_EQ(Text(*box), ".(");
    // Tab moves the focus unless the box types tabs.
    EXPECT_EQ(box->HandleKeyEvent(Key(9, 9)), 0);
    box->SetTabHandling(CTextBox::kTabInserts);
    EXPECT_EQ(box->HandleKeyEvent(Key(9, 9)), 1);
    EXPECT_EQ(Text(*box), ".(\t");
}

TEST_F(TextBoxTest, UpAndDownKeepTheColumn) {
    // The lines start at 0, 7 and 10, and the return counts as a character of its line. From
    // column 5, Down reaches 7 + 2 = 9, the last index of the short line. The next Down gives 10 +
    // 5 = 15, so the wanted column 5 is remembered and not replaced by the 2 in between.
    CTextBox *box = Editable("abcdef\rab\rabcdef", 100);
    box->SetCaretPosition(5);
    box->HandleKeyEvent(Key(40));
    EXPECT_EQ(box->GetCaretPosition(), 9) << "at most the line's count minus 1";
    box->HandleKeyEvent(Key(40));
    EXPECT_EQ(box->GetCaretPosition(), 15);
    box->HandleKeyEvent(Key(40));
    EXPECT_EQ(box->GetCaretPosition(), 15) << "down on the last line stays";
    box->HandleKeyEvent(Key(38));
    box->HandleKeyEvent(Key(38));
    EXPECT_EQ(box->GetCaretPosition(), 5);
    box->HandleKeyEvent(Key(38));
    EXPECT_EQ(box->GetCaretPosition(), 5) << "up on the first line stays on it";
}

TEST_F(TextBoxTest, StrayKeysKeepTheSelection) {
    CTextBox *box = Editable("abcdef", 100);
    box->GetSelection().SetRange(1, 4);
    // Shift, Control and a function key come with no character, and the last key's character is
    // not typed. All four must be reported as unhandled with the selection intact. A typed letter,
    // by contrast, replaces it: "bcd" gives way to "x".
    for (const XEvent &key : {Key(16), Key(17, 0, true), Key(112), Key(200, 200)}) {
        EXPECT_EQ(box->HandleKeyEvent(key), 0);
        EXPECT_EQ(box->GetSelection().GetLength(), 3);
    }
    EXPECT_EQ(Text(*box), "abcdef");
    EXPECT_EQ(box->HandleKeyEvent(Key('X', 'x')), 1);
    EXPECT_EQ(Text(*box), "axef");
}

TEST_F(TextBoxTest, CutCopyAndPasteGoThroughThePanesClipboard) {
    CTextBox *from = Editable("hello world", 100);
    CTextBox *to = Editable("ab", 100, 60, XPoint(0, 100));
    from->GetSelection().SetRange(0, 5);
    // Pressing Control arrives as a key of its own before the letter. If it dropped the selection,
    // the copy that follows would have nothing to take.
    EXPECT_EQ(from->HandleKeyEvent(Key(17, 0, true)), 0);
    EXPECT_EQ(from->HandleKeyEvent(Key('C', 'c', true)), 1);
    EXPECT_EQ(texttest::Text(Pane()->GetText()), "hello");
    EXPECT_EQ(Text(*from), "hello world");
    EXPECT_EQ(from->HandleKeyEvent(Key(17, 0, true)), 0);
    EXPECT_EQ(from->HandleKeyEvent(Key('X', 'x', true)), 1);
    EXPECT_EQ(Text(*from), " world");

    to->SetActive(true);
    EXPECT_TRUE(to->IsFocused());
    EXPECT_FALSE(from->IsFocused());
    to->SetCaretPosition(1);
    EXPECT_EQ(to->HandleKeyEvent(Key(17, 0, true)), 0);
    EXPECT_EQ(to->HandleKeyEvent(Key('V', 'v', true)), 1);
    EXPECT_EQ(Text(*to), "ahellob");
    // The caret ends after the pasted text: 1 + 5 = 6.
    EXPECT_EQ(to->GetCaretPosition(), 6);
    EXPECT_EQ(to->HandleKeyEvent(Key('A', 'a', true)), 1);
    EXPECT_EQ(to->GetSelection().GetLength(), 7);

    // An empty clipboard only deletes the selection.
    Pane()->GetText() = "";
    // The text is "ahellob", so removing characters 1 and 2 leaves "allob".
    to->GetSelection().SetRange(1, 3);
    EXPECT_EQ(to->HandleKeyEvent(Key('V', 'v', true)), 1);
    EXPECT_EQ(Text(*to), "allob");
}

// ---- Blinking, dragging and focus ----

TEST_F(TextBoxTest, TheCaretBlinksEvery500Milliseconds) {
    // Time is set by hand, and the clock is in place before the box makes its caret. The caret
    // changes on a step more than 500 milliseconds after its last change: not at 499, but at 501.
    // Counting again from there, exactly 500 is too early and 501 is enough.
    platform::SettableClock clock(100000);
    platform::Clock *previous = platform::SetClock(&clock);
    CTextBox *box = Editable("ab", 100);
    box->SetCaretPosition(1);
    CCursor *caret = box->GetCaret();
    ASSERT_NE(caret, nullptr);
    XAnimationLayer *layer = Pane()->GetTextAnimationLayer();
    EXPECT_TRUE(caret->IsVisible());
    clock.Advance(499);
    layer->Step();
    EXPECT_TRUE(caret->IsVisible());
    clock.Advance(2);
    layer->Step();
    EXPECT_FALSE(caret->IsVisible());
    clock.Advance(500);
    layer->Step();
    EXPECT_FALSE(caret->IsVisible());
    clock.Advance(1);
    layer->Step();
    EXPECT_TRUE(caret->IsVisible());
    // A box without the focus stops blinking, so a full second later the caret is still hidden.
    box->Deactivate();
    clock.Advance(1000);
    layer->Step();
    EXPECT_FALSE(caret->IsVisible());
    // The clock is a local object installed by pointer, so the earlier one is put back before it
    // goes out of scope.
    platform::SetClock(previous);
}

TEST_F(TextBoxTest, ADraggedBoxCarriesItsCaret) {
    CTextBox *box = Editable("ab", 60, 20, XPoint(10, 10));
    box->SetCaretPosition(1);
    const XPoint before = CaretAt(*box);
    // The tracker is driven directly, without a press on the box. The mouse goes from (15, 15) to
    // (45, 25), a shift of (30, 10), and both box and caret must take exactly that shift.
    auto *tracker = new CTextBoxTracker(box, Mouse(XPoint(15, 15)), 1, 1);
    tracker->TrackBegin(Mouse(XPoint(15, 15)));
    tracker->TrackMove(Mouse(XPoint(45, 25)));
    tracker->TrackEnd(Mouse(XPoint(45, 25), platform::WM_LBUTTONUP));
    EXPECT_EQ(box->GetBoxBounds().TopLeft(), XPoint(40, 20));
    EXPECT_EQ(CaretAt(*box), before + XPoint(30, 10));
    delete tracker;
}

TEST_F(TextBoxTest, TabMovesTheFocusThroughTheGroup) {
    CTextBoxGroup *group = Pane()->GetActiveGroup();
    CTextBox *a = Editable("a");
    CTextBox *label = Fixed("b", 50, 20);
    CTextBox *c = Editable("c", 100, 60, XPoint(0, 100));
    EXPECT_EQ(group->GetCurrentBox(), a);
    // The group moves the focus and still returns 0 for the key. The result is 1 when the box
    // keeps the tab as text, as it does further down.
    EXPECT_EQ(group->HandleKey(Key(9, 9)), 0);
    EXPECT_EQ(group->GetCurrentBox(), c) << "non-editable boxes are skipped";
    EXPECT_TRUE(c->IsFocused());
    EXPECT_FALSE(a->IsFocused());
    group->HandleKey(Key(9, 9));
    EXPECT_EQ(group->GetCurrentBox(), a) << "wraps";
    group->HandleKey(Key(9, 9, false, true));
    EXPECT_EQ(group->GetCurrentBox(), c) << "Shift+Tab wraps backwards";
    c->SetTabHandling(CTextBox::kTabInserts);
    EXPECT_EQ(group->HandleKey(Key(9, 9)), 1);
    EXPECT_EQ(Text(*c), "\tc");
    EXPECT_EQ(group->GetCurrentBox(), c);
    // The current box leaving hands the focus on; a lone box keeps it.
    boxes_.pop_back();
    // The box removed was c, the last one made, so that pointer must not be used from here on.
    // With a single editable box left, Tab comes back to the same one.
    EXPECT_EQ(group->GetCurrentBox(), a);
    EXPECT_EQ(group->HandleKey(Key(9, 9)), 0);
    EXPECT_EQ(group->GetCurrentBox(), a);
    (void)label;
}

// ---- Bad input ----

TEST_F(TextBoxTest, FarPressesAndMissingGlyphsChangeNothing) {
    // The box covers x 20 to 49 and y 20 to 59. Two of the points are outside in both directions,
    // and the other two in just one, so each direction is checked by itself. A refused press
    // leaves the caret index as it was.
    CTextBox *box = Editable("abc def", 30, 40, XPoint(20, 20));
    box->SetCaretPosition(2);
    for (const XPoint &far :
         {XPoint(-30000, -30000), XPoint(30000, 30000), XPoint(21, -500), XPoint(5000, 25)}) {
        EXPECT_FALSE(box->HandleMouseDown(Mouse(far)));
        EXPECT_EQ(box->GetCaretPosition(), 2);
    }
    int32_t hit = 0;
    // Unlike a press, the hit test accepts far points and answers with the nearest end of the
    // text, 0 or its length 7.
    EXPECT_EQ(box->CharIndexAtPoint(XPoint(-30000, -30000), hit), 0);
    EXPECT_EQ(box->CharIndexAtPoint(XPoint(30000, 30000), hit), 7);
    EXPECT_EQ(box->HandleKeyEvent(Key('Z', 'Z')), 0) << "the test font has no capital Z";
    EXPECT_EQ(Text(*box), "abc def");
    box->GetText() = "";
    box->Reflow(nullptr, false);
    // With no text, both ends of the range are cut down to an empty selection. Right and Backspace
    // still count as handled but leave the caret at 0.
    box->GetSelection().SetRange(3, 9);
    EXPECT_EQ(box->GetSelection().GetLength(), 0);
    EXPECT_EQ(box->HandleKeyEvent(Key(39)), 1);
    EXPECT_EQ(box->HandleKeyEvent(Key(8, 8)), 1);
    EXPECT_EQ(box->GetCaretPosition(), 0);
}

} // namespace
