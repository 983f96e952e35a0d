/*
 * Exercises the word box inside a shared board scene: a test places boxes in numbered slots,
 * drives them with made-up keys, mouse events or direct calls, and reads back the text, frame,
 * prompts and hint counters. The boxes of a test share the board, so a flag set there, such as
 * stopping or easelOpen, changes what a later SetActive does. Hints by mode run from a table of
 * cases, while the other tests are short sequences in which each step builds on the one before.
 * The later ones cover the written record, the saved play state, cursor regions and dragging.
 */
#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/words/WordBoxTracker.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XSpriteAnimation.h"
#include "tests/activities/rebus/WordBoxScene.h"

#include <gtest/gtest.h>

namespace {

using namespace wordboxtest;

class WordBoxTest : public WordBoxScene {};

TEST_F(WordBoxTest, TypingTakesOnlyAllowedCharactersThatFit) {
    WordBox *box = Box("sun", 0);
    box->SetActive(true);
    EXPECT_EQ(Type(*box, "su"), 2);
    EXPECT_EQ(box->HandleKeyEvent(layouttest::Key(13, '\r')), 1) << "Return is swallowed";
    EXPECT_EQ(Text(*box), "su");
    EXPECT_TRUE(rebus_->prompts.empty()) << "Return checks nothing";

    // The beep count is cleared first so that the one beep belongs to '7' alone. The key still
    // counts as handled although the text stays as it was.
    host_.ResetBeeps();
    EXPECT_EQ(Type(*box, "7"), 1);
    EXPECT_EQ(host_.GetBeeps(), 1);
    EXPECT_EQ(Text(*box), "su");

    // 15 characters fit the 92-pixel text rectangle; the 16th is undone.
    Type(*box, "abcdefghijklm");
    EXPECT_EQ(Text(*box), "suabcdefghijklm");
    // The refused key is reported as handled too, and both the text and the caret have to return
    // to 15, so nothing of it remains.
    EXPECT_EQ(Type(*box, "n"), 1);
    EXPECT_EQ(Text(*box), "suabcdefghijklm");
    EXPECT_EQ(box->GetCaretPosition(), 15);
    EXPECT_GE(rebus_->buttonUpdates, 5);
}

// One row of the hint table: the word put into the box, how often it is checked, and the state
// expected after the last check.
struct CheckCase {
    int32_t mode;
    bool prefixEdition;
    const char *typed;
    int32_t tries; // checks before the one looked at
    const char *text;
    // The prompts of all checks in order, not just the last one, so a case with one earlier try
    // lists two.
    std::vector<int32_t> prompts;
    // Expected hint counters for the three letters. The prefix checks leave all of them at 0.
    int16_t first, second, third;
};

class WordBoxCheckTest : public WordBoxScene, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(WordBoxCheckTest, HintsByMode) {
    const CheckCase &c = GetParam();
    // Set to 0 as well as to 1, so a case does not depend on what an earlier one left in this
    // global.
    gNonAmericanText = c.prefixEdition ? 1 : 0;
    WordBox *box = Box("sun", 0);
    box->SetWordText(CTextBuffer(c.typed));
    // Runs tries + 1 times: with tries at 1 the box is checked twice and the values below are
    // those after the second check. A wrong word gives 1, a right one 0.
    for (int32_t i = 0; i <= c.tries; ++i) {
        EXPECT_EQ(box->CheckWord(c.mode), 1);
    }
    EXPECT_EQ(Text(*box), c.text);
    EXPECT_EQ(rebus_->prompts, c.prompts);
    EXPECT_EQ(box->GetHints().GetFirstLetterHints(), c.first);
    EXPECT_EQ(box->GetHints().GetSecondLetterHints(), c.second);
    EXPECT_EQ(box->GetHints().GetThirdLetterHints(), c.third);
    // The mark stays even where the hint itself completes the word, as when the second check turns
    // "sux" into "sun".
    EXPECT_TRUE(box->IsCheckedWrong());
}

constexpr int32_t kPlay = WordHints::kPlayMode;
constexpr int32_t kChallenge = WordHints::kChallengeMode;

// In play mode a first check of "sxn" keeps the text and counts one second-letter hint; the next
// check cuts it to "su" and the counter reaches 2. A prefix check acts at once: "sxn" keeps its
// right start "s" and gains the next letter, while "sunxx" only loses its tail. The typed case is
// kept, so "SUnxx" becomes "SUn".
INSTANTIATE_TEST_SUITE_P(Cases, WordBoxCheckTest,
                         ::testing::Values(
                             // An empty second try gets the first letter.
                             CheckCase{kPlay, false, "", 0, "s", {520030}, 2, 0, 0},
                             CheckCase{kPlay, false, "xun", 0, "xun", {520065}, 1, 0, 0},
                             CheckCase{kPlay, false, "xun", 1, "s", {520065, 520030}, 2, 0, 0},
                             CheckCase{kPlay, false, "sxn", 0, "sxn", {520070}, 0, 1, 0},
                             CheckCase{kPlay, false, "sxn", 1, "su", {520070, 520069}, 0, 2, 0},
                             CheckCase{kPlay, false, "s", 0, "su", {520069}, 0, 1, 0},
                             CheckCase{kPlay, false, "sux", 1, "sun", {520096, 520095}, 0, 0, 2},
                             CheckCase{kPlay, false, "sunny", 0, "sunny", {520050}, 0, 0, 0},
                             // Prefix checks: challenge mode and the non-American edition.
                             CheckCase{kChallenge, false, "sunxx", 0, "sun", {520102}, 0, 0, 0},
                             CheckCase{kChallenge, false, "sxn", 0, "su", {520097}, 0, 0, 0},
                             CheckCase{kPlay, true, "xyz", 0, "s", {520030}, 0, 0, 0},
                             CheckCase{kPlay, true, "SUnxx", 0, "SUn", {520102}, 0, 0, 0}));

// The same wrong word in two boxes gives two different prompts, while the caption count on the
// board adds up over both.
TEST_F(WordBoxTest, CaptionsComeBeforeLetterHints) {
    WordBox *box = Box("sun", 0);
    WordBox *other = Box("hat", 1);
    for (WordBox *b : {box, other}) {
        MediaCell &cell = *b->GetMediaBlock()->GetCell(0);
        cell.SetItem(kPicture, nullptr, true);
        cell.SetCaption("sun");
    }
    box->SetWordText(CTextBuffer("x"));
    other->SetWordText(CTextBuffer("x"));
    EXPECT_EQ(box->CheckWord(kPlay), 1);
    EXPECT_EQ(other->CheckWord(kPlay), 1);
    EXPECT_EQ(rebus_->prompts, (std::vector<int32_t>{520029, 520062}));
    EXPECT_EQ(board_.captionHints, 2);
    EXPECT_EQ(box->GetHints().GetTries(), 0);
    // The caption check counted no try, so this second check of the box gives the same prompt as
    // the table's first check of "xun".
    EXPECT_EQ(box->CheckWord(kPlay), 1) << "no caption left: the letter hints start";
    EXPECT_EQ(box->GetHints().GetTries(), 1);
    EXPECT_EQ(rebus_->prompts.back(), 520065);
}

TEST_F(WordBoxTest, AMatchFoldsCaseAndASolvedBoxIsFinal) {
    WordBox *box = Box("Sun", 0);
    box->SetWordText(CTextBuffer("sUN"));
    EXPECT_TRUE(box->MatchesAnswer());
    EXPECT_EQ(box->CheckWord(kPlay), 0);
    EXPECT_FALSE(box->IsCheckedWrong());

    // The box is active when it is solved, so the solved frame has to replace the active one.
    box->SetActive(true);
    box->Solve(false);
    EXPECT_EQ(Text(*box), "Sun");
    EXPECT_EQ(box->GetFrameSprite(), WordBox::kSolvedFrame);
    EXPECT_EQ(box->HandleKeyEvent(layouttest::Key('a', 'a')), 0);
    // Slot 0 has its corner at (176, 58), so this press lands inside the box: it is refused
    // because the box is solved, not because it missed.
    EXPECT_FALSE(box->HandleMouseDown(layouttest::Mouse(XPoint(180, 62))));
    // For an unsolved box these two calls would change the frame; here neither may touch the frame
    // or the text.
    box->SetActive(false);
    box->SetActive(true);
    EXPECT_EQ(box->GetFrameSprite(), WordBox::kSolvedFrame);
    EXPECT_EQ(Text(*box), "Sun");
}

TEST_F(WordBoxTest, ActivationFollowsTheBoardAndTheModule) {
    WordBox *box = Box("sun", 2);
    EXPECT_EQ(box->GetBoxBounds().TopLeft(), XPoint(389, 58));
    // In the box's own coordinates: 4 pixels are left free at the left, top and right and none at
    // the bottom, so 100 - 8 = 92 pixels of width remain for text.
    EXPECT_EQ(box->GetTextRect(), XRect(4, 4, kFrameWidth - 4, kFrameHeight)) << "inside the box";
    EXPECT_EQ(box->GetFrameSprite(), WordBox::kInactiveFrame);
    box->SetActive(true);
    EXPECT_EQ(box->GetFrameSprite(), WordBox::kActiveFrame);
    EXPECT_TRUE(box->IsFocused());

    board_.stopping = true;
    box->SetActive(false);
    EXPECT_EQ(box->GetFrameSprite(), WordBox::kActiveFrame) << "ignored while stopping";
    // Cleared before the next step, which needs SetActive to have an effect again.
    board_.stopping = false;

    board_.easelOpen = true;
    // The box still has its active frame from before, so this call must take the frame and the
    // focus away, although it asks for activation.
    box->SetActive(true);
    EXPECT_EQ(box->GetFrameSprite(), WordBox::kInactiveFrame) << "inactive under the easel";
    EXPECT_FALSE(box->IsFocused());
}

TEST_F(WordBoxTest, TheRecordAndTheSnapshotComeBack) {
    WordBox *box = Box("", 0, true);
    box->GetMediaBlock()->GetCell(1)->SetItem(kPicture, nullptr, true);
    box->SetWordText(CTextBuffer("kite"));
    XOutHandleStream out;
    box->WriteTo(out);
    XInHandleStream in(out.GetHandle());
    // The slot comes from the constructor and not from the record: the box was written from slot 0
    // and reads as slot 3.
    WordBox read(&board_, in, 3, layer_, true, rebus_);
    EXPECT_EQ(Text(read), "kite") << "edit mode shows the word";
    EXPECT_EQ(std::string(read.GetAnswer().GetChars()), "kite");
    EXPECT_EQ(read.GetSlot(), 3);
    EXPECT_TRUE(read.GetMediaBlock()->HasItems());
    EXPECT_TRUE(read.IsComplete());

    XInHandleStream again(out.GetHandle());
    WordBox played(&board_, again, 4, layer_, false, rebus_);
    EXPECT_TRUE(played.IsTextEmpty()) << "in play the word is the answer, not the text";
    EXPECT_TRUE(played.HasContent());

    WordBox *solved = Box("moon", 1);
    solved->SetWordText(CTextBuffer("mo"));
    // A wrong check before solving raises the tries to 1, a value a fresh box lacks, so the
    // restored count must come from the saved state.
    solved->CheckWord(kPlay);
    solved->Solve(false);
    std::vector<int32_t> state;
    solved->SaveState(state);
    solved->SaveState(state);
    WordBox *restored = Box("moon", 2);
    restored->RestoreState(state);
    EXPECT_TRUE(restored->IsSolved());
    EXPECT_EQ(Text(*restored), "moon");
    EXPECT_EQ(restored->GetHints().GetTries(), 1);
    EXPECT_EQ(restored->GetFrameSprite(), WordBox::kSolvedFrame);
    EXPECT_FALSE(state.empty()) << "the next box's entries stay in the list";
}

// Centring means (100 - 20) / 2 = 40 across and (22 - 10) / 2 = 6 down from the slot's corner. A
// second call must keep the same sprite object, hence the comparison of pointers.
TEST_F(WordBoxTest, TheHintSpriteShowsOnceCentredOnTheBox) {
    WordBox *box = Box("sun", 5);
    box->ShowHintSprite();
    XSpriteAnimation *hint = box->GetHintSprite();
    ASSERT_NE(hint, nullptr);
    // The 20 x 10 sprite on the 100 x 22 box at slot 5.
    EXPECT_EQ(hint->GetPosition(), WordBox::SlotPoint(5) + XPoint(40, 6));
    box->ShowHintSprite();
    EXPECT_EQ(box->GetHintSprite(), hint) << "once only";
    box->RemoveHintSprite();
    EXPECT_EQ(box->GetHintSprite(), nullptr);
}

TEST_F(WordBoxTest, CursorRegionsFollowTheTextAndTheBox) {
    // Made before the boxes, which are never handed the set; their regions are seen entering and
    // leaving it as the test goes on.
    CCursorRegionSet regions(Pane());
    // The cursor of the region of the rectangle; -1 when it has none.
    auto cursorAt = [&regions](const XRect &rect) {
        for (int32_t i = 0; i < regions.GetRegionCount(); ++i) {
            if (regions.GetRegion(i).fRect == rect) {
                return regions.GetRegion(i).fCursorIndex;
            }
        }
        return -1;
    };
    // Computed from the slot points, so the rectangles can still be looked up once the boxes are
    // gone.
    const XRect slot0(WordBox::SlotPoint(0), XSize(kFrameWidth, kFrameHeight));
    const XRect slot1(WordBox::SlotPoint(1), XSize(kFrameWidth, kFrameHeight));
    Box("sun", 1);
    EXPECT_EQ(cursorAt(slot1), WordBox::kTextCursor) << "in play the whole box takes text";

    // In edit mode the box drags; once it holds a word, the word's line takes text first.
    WordBox *edited = Box("", 0, true);
    EXPECT_EQ(cursorAt(slot0), WordBox::kDragCursor);
    edited->SetWordText(CTextBuffer("kite"));
    XRect hot;
    ASSERT_TRUE(edited->GetHotRect(hot));
    // The line's rectangle is relative to the box, while the regions use the pane's coordinates,
    // so the slot's corner is added before the comparison.
    XRect line = edited->GetLines().First()->lineRect + WordBox::SlotPoint(0);
    line.Inflate(5, 2);
    EXPECT_EQ(hot, line);
    EXPECT_EQ(regions.GetRegion(0).fRect, hot) << "in front";
    EXPECT_EQ(regions.GetRegion(0).fCursorIndex, WordBox::kTextCursor);
    edited->SetActive(true);
    Type(*edited, "s");
    XRect longer;
    ASSERT_TRUE(edited->GetHotRect(longer));
    EXPECT_NE(longer, hot);
    EXPECT_EQ(cursorAt(longer), WordBox::kTextCursor);
    EXPECT_EQ(cursorAt(hot), -1) << "the shorter line's region went";

    // The board holds plain pointers, so its list and current box are emptied before words_ lets
    // the boxes go.
    board_.boxes.clear();
    board_.current = nullptr;
    words_.clear();
    for (const XRect &gone : {slot0, slot1, longer}) {
        EXPECT_EQ(cursorAt(gone), -1);
    }
}

TEST_F(WordBoxTest, DraggingReordersByTheCentre) {
    WordBox *a = Box("", 0, true);
    WordBox *b = Box("", 1, true);
    WordBox *c = Box("", 2, true);
    // A press on the frame away from the text starts a drag limited to the drag area.
    const XPoint press(180, 62);
    auto *tracker = new WordBoxTracker(&board_, a, layouttest::Mouse(press));
    tracker->SetLimitRect(WordBox::kDragArea);
    tracker->TrackBegin(layouttest::Mouse(press));
    // The centre of a at (176 + 50 + 220, 58 + 11) lies in c's bounds (389-489).
    tracker->TrackMove(layouttest::Mouse(press + XPoint(220, 0)));
    // The list is reordered during the drag, before the button is released: b and c have each
    // moved down one slot to close the gap.
    EXPECT_EQ(tracker->GetIndex(), 2);
    EXPECT_EQ(board_.boxes, (std::vector<WordBox *>{b, c, a}));
    EXPECT_EQ(b->GetSlot(), 0);
    EXPECT_EQ(c->GetSlot(), 1);
    // The mouse alone would leave the corner at 176 + 220 = 396; after the release the box rests
    // on slot 2's own corner at 389.
    tracker->TrackEnd(layouttest::Mouse(press + XPoint(220, 0), platform::WM_LBUTTONUP));
    EXPECT_EQ(a->GetSlot(), 2);
    EXPECT_EQ(a->GetBoxBounds().TopLeft(), WordBox::SlotPoint(2));
    delete tracker;
}

} // namespace
