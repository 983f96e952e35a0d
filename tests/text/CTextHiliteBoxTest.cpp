/*
 * Tests how a speech box finds, measures and reports the word at a text position, and how a hilite
 * box lights that word for a time. A press becomes a character index, the index a word, and the
 * word a range record with its rectangle in box coordinates. The hilite box then draws the word in
 * its light colour and leaves a delayed command pending. That command reaches the pane, which
 * records it and, if a box is registered there, passes it back so that the box can clear the light
 * or step on. Time moves only when a test advances the host clock.
 */
#include "text/CTextHiliteBox.h"

#include "framework/core/XTimerMgr.h"
#include "framework/media/XPixelMap.h"
#include "tests/text/TextTestSupport.h"
#include "tests/text/WordSceneSupport.h"
#include "text/DelayedCommand.h"

using namespace wordtest;
using texttest::Text;

namespace {

// The pane receives kLit when a word's 133 ms of light are over and kNext when the 50 ms dark gap
// before the next word is over.
constexpr int32_t kLit = CTextHiliteBox::kEndWordCommand;
constexpr int32_t kNext = CTextHiliteBox::kNextWordCommand;

// Pixels of the value in the rectangle, cut to the map (the light font may reach above a box
// whose own font is smaller).
int32_t Count(XPixelMap &map, const XRect &area, uint8_t value) {
    const XRect rect = area.Intersect(map.GetBounds());
    int32_t n = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            n += fonttest::PixelAt(map, x, y) == value ? 1 : 0;
        }
    }
    return n;
}

class SpokenWordTest : public WordScene {
protected:
    // Where the box lies in the pane. Presses are given in pane coordinates, but the box's ranges
    // and rectangles count from its own corner, so a test must add kAt before it looks at the
    // screen buffer.
    static constexpr XPoint kAt{10, 10};

    // Characters advance 6 pixels in this font, so the default 200 pixels hold 33 of them and the
    // short texts do not wrap; a width of 60 holds ten.
    CTextToSpeechBox *Speech(const std::string &text, const char *delimiters = " ,",
                             int32_t width = 200) {
        return Own(new CTextToSpeechBox(XRect(kAt, XSize(width, 60)), delimiters, 0,
                                        CTextBuffer(text.c_str()), kMono, CTextBox::kAlignLeft,
                                        XRect()));
    }
    CTextHiliteBox *Hilite(const std::string &text, bool passOn = true) {
        auto *box =
            Own(new CTextHiliteBox(XRect(kAt, XSize(200, 60)), " ", 0, CTextBuffer(text.c_str()),
                                   kMono, CTextBox::kAlignLeft, XRect()));
        // The light goes out or moves on only if the pane hands each command back to this box.
        // With passOn false the pane still records the commands, but the box never gets them.
        Pane().box = passOn ? box : nullptr;
        return box;
    }
    // A press on the left half of character n of the first line.
    static XEvent OnChar(int32_t n) { return MouseAt(kAt + XPoint(6 * n + 1, 5)).MouseForm(); }
    // Reads the box's own pixel map, so it sees the light before Flush has brought it to the
    // screen.
    static int32_t Lit(CTextBox &box) {
        return Count(*box.GetPixelMap(), XRect(0, 0, 200, 60), CTextHiliteBox::kHiliteColor);
    }
};

// One WordBounds call: found is the expected return value, and start and count are compared only
// when it is not 0.
struct EdgeCase {
    const char *name;
    int32_t index;
    int32_t found;
    int32_t start;
    int32_t count;
};

TEST_F(SpokenWordTest, WordsLieBetweenDelimiters) {
    //                                 0123456789abcd
    CTextToSpeechBox *box = Speech("cat, dog  bird");
    // The results fit an index read as a gap between characters: it belongs to a word if the
    // character on either side of it does. Index 8 follows the g of "dog" and finds it, while
    // index 9 has a blank on both sides and finds nothing. Index 14, the text's length, still
    // touches the d of "bird".
    const EdgeCase cases[] = {
        {"inside a word", 1, 1, 0, 3},
        {"first character", 0, 1, 0, 3},
        {"the delimiter just after a word", 3, 1, 0, 3},
        {"a blank after a comma: between two delimiters", 4, 0, 0, 0},
        {"between two blanks", 9, 0, 0, 0},
        {"the blank after a word", 8, 1, 5, 3},
        {"the last character", 13, 1, 10, 4},
        {"the end of the text", 14, 1, 10, 4},
        {"past the end", 15, 0, 0, 0},
        {"negative", -1, 0, 0, 0},
    };
    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t start = 0;
        int32_t count = 0;
        ASSERT_EQ(box->WordBounds(c.index, start, count), c.found);
        if (c.found != 0) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(count, c.count);
        }
    }
    int32_t out = 0;
    // With no word at the index the search fails and sets out to -1; it does not leave the old
    // value in place.
    EXPECT_EQ(box->FindWordEdge(9, out, CTextToSpeechBox::kForwards), 0);
    EXPECT_EQ(out, -1);
}

TEST_F(SpokenWordTest, APressTakesTheWordUnderIt) {
    CTextToSpeechBox *box = Speech("cat. dog  bird", " .");
    // Character 6 is the o of "dog", so the word's start has to be found backwards from the press.
    EXPECT_TRUE(box->HandleMouseDown(OnChar(6)));
    EXPECT_EQ(Text(box->GetSpokenText()), "dog");
    const CTextSpeechState &range = box->GetRange();
    ASSERT_EQ(range.valid, 1);
    EXPECT_EQ(range.start, 5);
    EXPECT_EQ(range.count, 3);
    const CTextLineDesc *line = box->GetLines().First();
    // The pen stands at the word's first character: 5 characters of 6 pixels are 30.
    EXPECT_EQ(range.pen, XPoint(30, line->baseline));
    // Three glyphs of 5 pixels, 8 up and 2 down.
    EXPECT_EQ(range.rect, XRect(30, line->baseline - 8, 47, line->baseline + 3));
    // The rectangle is 17 wide, three advances of 6 less the last gap, and 11 high. Halves are
    // cut: 30 + 17 / 2 is 38, and 11 / 2 is 5.
    EXPECT_EQ(range.centre, XPoint(38, line->baseline - 8 + 5));

    // Between two blanks: no word, and the record is made invalid.
    EXPECT_TRUE(box->HandleMouseDown(OnChar(9)));
    EXPECT_EQ(box->GetSpokenText().GetLength(), 0);
    EXPECT_EQ(box->GetRange().valid, 0);
    // Outside the text rectangle the box refuses the press.
    EXPECT_FALSE(box->HandleMouseDown(MouseAt(XPoint(0, 0)).MouseForm()));
}

TEST_F(SpokenWordTest, EscapedReturnsAndLineFeedsSeparateWords) {
    CTextToSpeechBox *box = Speech("ab\rcd\nef,gh", "\\r\\n ,");
    // The delimiters go in as a backslash and a letter and are kept as real control characters, so
    // they can match those in the text.
    EXPECT_EQ(std::string(box->GetWordDelimiters().CStr()), std::string("\r\n ,"));
    std::vector<std::string> words;
    for (int32_t index : {0, 3, 6, 9}) {
        int32_t start = 0;
        int32_t count = 0;
        ASSERT_EQ(box->WordBounds(index, start, count), 1);
        words.push_back(Text(CTextBuffer(box->GetText(), start, count)));
    }
    EXPECT_EQ(words, (std::vector<std::string>{"ab", "cd", "ef", "gh"}));
}

TEST_F(SpokenWordTest, ARangeIsCutToItsLine) {
    // Ten characters fit a line of 60 pixels: "aaaa bbbb " and "cccc".
    CTextToSpeechBox *box = Speech("aaaa bbbb cccc", " ", 60);
    ASSERT_EQ(box->GetLineCount(), 2);
    CTextSpeechState record;
    // Characters 5 to 13 are asked for, but the first line ends after character 9. Five remain,
    // the trailing blank among them, and the right edge is 30 + 5 * 6 - 1 = 59.
    ASSERT_EQ(box->RangeRects(record, 5, 9), 1);
    EXPECT_EQ(record.count, 5);
    EXPECT_EQ(record.rect.left, 30);
    EXPECT_EQ(record.rect.right, 59);
    EXPECT_EQ(record.pen.y, box->GetLines().First()->baseline);
    // Outside the text, or empty: nothing, and the record is cleared.
    for (auto [start, count] :
         std::vector<std::pair<int32_t, int32_t>>{{14, 1}, {10, 5}, {3, 0}, {0x8000, 2}, {-1, 2}}) {
        // Set before each call, so that a 0 afterwards shows the failed call itself cleared the
        // record. The pair {10, 5} fails because it would end at 15 in a text of 14, whereas 5 + 9
        // above just fits.
        record.valid = 1;
        EXPECT_EQ(box->RangeRects(record, start, count), 0) << start << "," << count;
        EXPECT_EQ(record.valid, 0);
    }
}

TEST_F(SpokenWordTest, AWordOnAJustifiedLineIsFoundWhereItIsDrawn) {
    // "a b" justified in 20 pixels draws the b at 15 to 19.
    auto *box = Own(new CTextToSpeechBox(XRect(kAt, XSize(20, 60)), " ", 0, CTextBuffer("a b"),
                                         kMono, CTextBox::kAlignJustify, XRect()));
    CTextSpeechState record;
    // Unstretched, the b would start at 12 and end at 17. The 3 spare pixels go to the only blank
    // and move it to 15.
    ASSERT_EQ(box->RangeRects(record, 2, 1), 1);
    EXPECT_EQ(record.rect.left, 15);
    EXPECT_EQ(record.rect.right, 20);
    ASSERT_EQ(box->RangeRects(record, 0, 3), 1);
    EXPECT_EQ(record.rect.left, 0);
    EXPECT_EQ(record.rect.right, 20) << "the stretched blank inside the range counts";
}

TEST_F(SpokenWordTest, AClickLightsTheWordFor133MsInTheLightColour) {
    CTextHiliteBox *box = Hilite("cat dog bird");
    const uint32_t start = host_.Now();
    ASSERT_TRUE(box->HandleMouseDown(OnChar(5)));
    EXPECT_EQ(Text(box->GetSpokenText()), "dog");
    EXPECT_GT(Lit(*box), 0);
    // Equal counts in the rectangle and in the whole box mean that no lit pixel lies outside the
    // rectangle.
    EXPECT_EQ(Count(*box->GetPixelMap(), box->GetHiliteRect(), CTextHiliteBox::kHiliteColor),
              Lit(*box))
        << "the light stays inside its rectangle";
    EXPECT_TRUE(box->GetHiliteRect().Contains(box->GetRange().rect));
    Flush();
    EXPECT_GT(
        Count(*Pane().GetScreenBuffer(), box->GetHiliteRect() + kAt, CTextHiliteBox::kHiliteColor),
        0);

    // A second click within the 133 ms lights nothing new.
    host_.Advance(50);
    const XRect first = box->GetHiliteRect();
    box->HandleMouseDown(OnChar(9));
    EXPECT_EQ(box->GetHiliteRect(), first);

    host_.Advance(1000);
    // Exactly one command also shows that the second click did not queue another.
    ASSERT_EQ(Pane().Commands(), std::vector<int32_t>{kLit});
    const uint32_t after = Pane().posted[0].at - start;
    // The command may come up to 10 ms late but not early.
    EXPECT_GE(after, 133u);
    EXPECT_LE(after, 143u);
    EXPECT_EQ(Lit(*box), 0) << "the owner passed 100001 on: the light is gone";
    EXPECT_EQ(box->GetPendingCommand(), nullptr);
    EXPECT_FALSE(box->IsStepping());
}

TEST_F(SpokenWordTest, WithoutAnOwnerPassingTheCommandsOnTheLightStays) {
    CTextHiliteBox *box = Hilite("cat dog", false);
    box->HandleMouseDown(OnChar(1));
    host_.Advance(1000);
    EXPECT_EQ(Pane().Commands(), std::vector<int32_t>{kLit});
    EXPECT_GT(Lit(*box), 0);
}

TEST_F(SpokenWordTest, SteppingLightsEveryWordInTurn) {
    CTextHiliteBox *box = Hilite("  ab cd  ef ");
    std::vector<std::string> words;
    const uint32_t start = host_.Now();
    // Starts with the first word at once, skipping the leading blanks, so "ab" can be read before
    // any time has passed.
    box->StartHilite();
    words.push_back(Text(box->GetSpokenText()));
    uint32_t before = start;
    // lit 133 ms -> 100001 -> dark 50 ms -> 100000 -> the next word ... until none is left.
    const std::vector<int32_t> expected = {kLit, kNext, kLit, kNext, kLit, kNext};
    for (size_t i = 0; i < expected.size(); ++i) {
        // Advances in small steps and stops as soon as command i has arrived, so the checks below
        // see the box before the next command changes it. The 5000 ms limit ends the wait if a
        // command fails to come.
        while (Pane().posted.size() <= i && host_.Now() - start < 5000) {
            host_.Advance(10);
        }
        ASSERT_GT(Pane().posted.size(), i);
        const Posted &p = Pane().posted[i];
        EXPECT_EQ(p.command, expected[i]) << i;
        const uint32_t wait = expected[i] == kLit ? 133 : 50;
        EXPECT_GE(p.at - before, wait) << i;
        EXPECT_LE(p.at - before, wait + 20) << i;
        before = p.at;
        // After kLit the box must be dark, and after kNext the next word must be lit. The last
        // kNext finds no word left, so nothing is checked for it.
        if (expected[i] == kLit) {
            EXPECT_EQ(Lit(*box), 0) << "cleared after its 133 ms";
        } else if (i + 1 < expected.size()) {
            EXPECT_GT(Lit(*box), 0);
            words.push_back(Text(box->GetSpokenText()));
        }
    }
    host_.Advance(1000);
    EXPECT_EQ(Pane().posted.size(), expected.size()) << "nothing follows the last word";
    EXPECT_EQ(words, (std::vector<std::string>{"ab", "cd", "ef"}));
    EXPECT_EQ(box->GetPendingCommand(), nullptr);
}

TEST_F(SpokenWordTest, ADelayedCommandFiresOnceAndIsGone) {
    CTextHiliteBox *box = Hilite("cat", false);
    box->HandleMouseDown(OnChar(0));
    DelayedCommand *pending = box->GetPendingCommand();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GetTarget(), &Pane());
    ASSERT_NE(XTimerMgr::GetDefault(), nullptr);
    EXPECT_TRUE(XTimerMgr::GetDefault()->HasTimer(pending));
    // Its Fire deletes it through the box; the manager's poll must not touch it after.
    host_.Advance(400);
    EXPECT_EQ(box->GetPendingCommand(), nullptr);
    // The default manager may be gone by now, so a null one passes as well.
    EXPECT_TRUE(XTimerMgr::GetDefault() == nullptr || !XTimerMgr::GetDefault()->HasTimer(pending));
    host_.Advance(400);
    EXPECT_EQ(Pane().Commands(), std::vector<int32_t>{kLit});
    // A box that dies with a command pending takes it along.
    box->StartHilite();
    ASSERT_NE(box->GetPendingCommand(), nullptr);
    // Destroys the box, so box must not be used from here on; only the pane's record is read.
    owned_.clear();
    host_.Advance(400);
    EXPECT_EQ(Pane().Commands(), std::vector<int32_t>{kLit});
}

TEST_F(SpokenWordTest, TheLightFontDrawsInIndex154OnThePane) {
    Hilite("cat");
    CTextFont *font = GetCurrentPaneFontList()->GetFont(CTextHiliteBox::kHiliteFontId);
    // Without this an empty colour map would pass the loop unchecked.
    ASSERT_GT(font->GetColorMap().GetCount(), 0);
    for (int32_t i = 0; i < font->GetColorMap().GetCount(); ++i) {
        EXPECT_EQ(font->GetColorMap().GetValueAt(i), CTextHiliteBox::kHiliteColor);
    }
}

} // namespace
