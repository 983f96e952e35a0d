// The rebus board outside the check: the boards of the three modes, a blank board, a problem's
// board, focus and box moves, the sample rebuses, the media markers, the answer line's keys,
// hints, the answer and the idle prompt, dropped players and the word list.

#include "activities/rebus/media/MediaPlayer.h"
#include "activities/rebus/problems/RebusProblem.h"
#include "activities/rebus/stickers/StickerPicker.h"
#include "activities/rebus/words/WordListBox.h"
#include "tests/activities/rebus/RebusBoardScene.h"
#include "text/CTextLayerPane.h"
#include "text/LookupTable.h"

#include <gtest/gtest.h>

namespace {

using namespace rebusboardtest;

// Drives a RebusBoard through its own methods and reads back its boxes, groups, cursor regions and
// the sequences its pane recorded. Make builds an empty board in the mode asked for, while Board
// also reads a stream of words into it. Both put the new board in the place of the old one, so
// references and box pointers taken from an earlier board must not be used after either call.
// Keyboard focus is judged by the pane's active text group, and the board's current box is a
// separate state.
class RebusBoardTest : public RebusBoardScene {
protected:
    int Type(CTextBox &box, const std::string &keys) {
        // HandleKeyEvent returns 1 for a key the box takes, so the sum is the number of keys
        // taken, which can exceed the number of characters that end up in the text.
        int taken = 0;
        for (char c : keys) {
            taken += box.HandleKeyEvent(layouttest::Key(static_cast<uint32_t>(c), c));
        }
        return taken;
    }
    // Asked of the pane rather than the board, so a focus check shows which group the pane really
    // made active.
    CTextBoxGroup *ActiveGroup() { return Pane()->GetActiveGroup(); }
};

TEST_F(RebusBoardTest, EditBoardTypesItsAnswerLinePlayBoardDoesNot) {
    RebusBoard &edit = Make(kRebusEditMode);
    RestrainedTextBox *line = edit.GetAnswerLine();
    EXPECT_EQ(line->GetBoxBounds(), RebusBoard::kAnswerLineRect);
    EXPECT_EQ(line->GetFontId(), RebusBoard::kAnswerLineFont);
    EXPECT_TRUE(line->IsEditable());
    ASSERT_NE(edit.GetAnswerGroup(), nullptr);
    EXPECT_EQ(line->GetGroup(), edit.GetAnswerGroup());
    EXPECT_EQ(edit.GetAnswerGroup()->GetCurrentBox(), line);
    EXPECT_NE(edit.GetStickerPicker(), nullptr);
    // An assertion that ends the test, because GetRegion(0) below needs at least one region.
    ASSERT_GE(regions_->GetRegionCount(), 1);
    EXPECT_EQ(regions_->GetRegion(0).fRect, RebusBoard::kAnswerLineRect);
    EXPECT_EQ(regions_->GetRegion(0).fCursorIndex, WordBox::kTextCursor);
    EXPECT_EQ(edit.GetScore(), 1);
    // -1 stands for no sample loaded yet; the first step forward from it lands on row 0.
    EXPECT_EQ(edit.GetSampleRow(), -1);

    // Each Make destroys the board before it, so a region count of 0 shows both that the edit
    // board took its region away and that these modes add none.
    for (int32_t mode : {kRebusPlayMode, kRebusChallengeMode}) {
        RebusBoard &board = Make(mode);
        EXPECT_EQ(regions_->GetRegionCount(), 0) << "the edit board's region went with it";
        EXPECT_FALSE(board.GetAnswerLine()->IsEditable());
        EXPECT_EQ(board.GetAnswerLine()->GetGroup(), nullptr);
        EXPECT_EQ(board.GetAnswerGroup(), nullptr);
        EXPECT_EQ(board.GetStickerPicker(), nullptr);
        EXPECT_NE(board.GetWordGroup(), nullptr);
        EXPECT_FALSE(board.HasBoxes());
        // With no box to be wrong the check counts as passed, so a caller that needs a solved
        // board must also ask HasBoxes.
        EXPECT_TRUE(board.GetCheck().AllCorrect()) << "a board without boxes";
    }
}

TEST_F(RebusBoardTest, NewBoardHasEightEmptyBoxesAndTheCaretInTheAnswerLine) {
    RebusBoard &board = Make(kRebusEditMode);
    board.StartNewBoard();
    ASSERT_EQ(board.GetBoxCount(), 8);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(board.GetBoxAt(i)->GetSlot(), i);
        EXPECT_TRUE(board.GetBoxAt(i)->IsTextEmpty());
        EXPECT_EQ(board.GetBoxAt(i)->GetGroup(), board.GetWordGroup());
    }
    // The first box is current although the caret is in the answer line: being the current box
    // does not mean having the keyboard.
    EXPECT_EQ(board.GetCurrentBox(), board.GetBoxAt(0));
    EXPECT_EQ(ActiveGroup(), board.GetAnswerGroup());
    EXPECT_TRUE(board.GetAnswerLine()->IsFocused());
    // Eight blank boxes are not content; the text typed into the answer line below is enough to
    // make it so.
    EXPECT_FALSE(board.HasContent());

    Type(*board.GetAnswerLine(), "bee");
    EXPECT_TRUE(board.HasContent());
    // Reset removes the boxes themselves, not just their words, so the box pointers of this board
    // are dead from here on.
    board.Reset();
    EXPECT_FALSE(board.HasBoxes());
    EXPECT_EQ(Text(*board.GetAnswerLine()), "");
    EXPECT_EQ(board.GetFiles().GetFile(), nullptr);
}

TEST_F(RebusBoardTest, ProblemBoardJoinsTheTwoTextsAndFocusesTheFirstBox) {
    // The table's text is put under its id before the LookupTable with that id is built, and the
    // table outlives the problems that point to it.
    fetcher_->Put(kTextType, 503999, "sun\tstar\tp\t530001\t0\tsun\t\r\n");
    LookupTable elements(503999, '\t');
    struct Case {
        const char *first;
        const char *second;
        const char *line;
    };
    // The two texts are joined by one space only when both are there: "The" and "sun" give "The
    // sun", while an empty one leaves no space before or after the other.
    for (const Case &c :
         {Case{"The", "sun", "The sun"}, Case{"", "sun", "sun"}, Case{"The", "", "The"}}) {
        RebusProblem problem(&elements);
        problem.Parse(CTextBuffer(
            (std::string("s\t1\t") + c.first + "\t" + c.second + "\tr\t2\tsun\t1\t\tsun\t1\t")
                .c_str()));
        RebusBoard &board = Make(kRebusPlayMode);
        board.LoadProblem(problem);
        EXPECT_EQ(Text(*board.GetAnswerLine()), c.line);
        ASSERT_FALSE(problem.HasError());
        // The record lists sun twice, and each entry gets its own box even though the words are
        // equal.
        ASSERT_EQ(board.GetBoxCount(), 2) << c.line;
        for (int32_t i = 0; i < board.GetBoxCount(); ++i) {
            EXPECT_EQ(board.GetBoxAt(i)->GetSlot(), i);
        }
        // A loaded problem puts the keyboard in the word boxes, unlike a new edit board, which
        // starts in the answer line.
        if (board.HasBoxes()) {
            EXPECT_EQ(board.GetCurrentBox(), board.GetBoxAt(0));
            EXPECT_TRUE(board.GetBoxAt(0)->GetMediaBlock()->IsVisible()) << "its strip opens";
            EXPECT_FALSE(board.GetBoxAt(1)->GetMediaBlock()->IsVisible());
            EXPECT_EQ(ActiveGroup(), board.GetWordGroup());
        }
        EXPECT_EQ(board.GetScore(), 1);
    }
}

TEST_F(RebusBoardTest, MovedBoxTakesItsSlotAndTabOrder) {
    RebusBoard &board = Make(kRebusEditMode);
    board.StartNewBoard();
    const char *words[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (int32_t i = 0; i < 8; ++i) {
        board.GetBoxAt(i)->SetWordText(CTextBuffer(words[i]));
    }
    // A move takes the box out and inserts it at the new slot, shifting those between: a from 0 to
    // 2 turns a, b, c into b, c, a, where a swap would give c, b, a.
    board.MoveBox(board.GetBoxAt(0), 2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"b", "c", "a", "d", "e", "f", "g", "h"}));
    // The word group keeps its own list of the boxes, which must be put in the same order as the
    // board's or Tab would jump about.
    CTextBoxList &list = board.GetWordGroup()->GetBoxes();
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(board.GetBoxAt(i)->GetSlot(), i);
        EXPECT_EQ(list.GetAt(i), board.GetBoxAt(i)) << "Tab follows the slots";
    }
    // This overload takes slot numbers. Moving the last box onto its own slot must leave slot and
    // word as they were.
    board.MoveBox(7, 7);
    EXPECT_EQ(board.GetBoxAt(7)->GetSlot(), 7);
    EXPECT_EQ(Texts().back(), "h");
}

TEST_F(RebusBoardTest, SampleRebusesStepRoundTheTable) {
    RebusBoard &board = Make(kRebusEditMode);
    board.StepSample(false);
    EXPECT_EQ(board.GetSampleRow(), 0) << "forward from the start";
    EXPECT_EQ(Text(*board.GetAnswerLine()), "a bee sees");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "bee", "sees", "", "", "", "", ""}))
        << "the last column is never a word";
    EXPECT_EQ(ActiveGroup(), board.GetWordGroup());
    // The table has three rows and the steps wrap at both ends: back from 0 gives 2, and forward
    // from 2 gives 0.
    board.StepSample(true);
    EXPECT_EQ(board.GetSampleRow(), 2) << "backward from row 0: the last row";
    EXPECT_EQ(Texts()[0], "hat");
    EXPECT_EQ(Texts()[1], "") << "the earlier row's words are gone";
    board.StepSample(false);
    EXPECT_EQ(board.GetSampleRow(), 0) << "forward from the last row";
    // Row 1 follows row 0, which had put "sees" into box 2, so the blank there shows that an empty
    // cell clears the old word.
    board.StepSample(false);
    EXPECT_EQ(Text(*board.GetAnswerLine()), "one sun");
    EXPECT_EQ(Texts()[2], "") << "an empty cell leaves its box empty";

    // Make has destroyed the edit board, so only play may be used from here on.
    RebusBoard &play = Make(kRebusPlayMode);
    play.StepSample(false);
    EXPECT_FALSE(play.HasBoxes()) << "only an edit board has samples";
}

TEST_F(RebusBoardTest, MediaMarkersPutHintsOnTheCurrentBoxOrEveryBox) {
    RebusBoard &board = Board(kRebusPlayMode, {"sun", "hat"});
    WordBox *current = board.GetBoxAt(0);
    WordBox *other = board.GetBoxAt(1);
    // The single markers act on the current box alone, the all-boxes markers on both; each on
    // marker is paired with an off marker that takes the sprites away again.
    board.GetCheck().OnMediaMarker(RebusBoardCheck::kHintSpriteOn);
    EXPECT_NE(current->GetHintSprite(), nullptr);
    EXPECT_EQ(other->GetHintSprite(), nullptr);
    board.GetCheck().OnMediaMarker(RebusBoardCheck::kHintSpriteOff);
    EXPECT_EQ(current->GetHintSprite(), nullptr);
    board.GetCheck().OnMediaMarker(RebusBoardCheck::kAllHintSpritesOn);
    EXPECT_NE(current->GetHintSprite(), nullptr);
    EXPECT_NE(other->GetHintSprite(), nullptr);
    board.GetCheck().OnMediaMarker(RebusBoardCheck::kAllHintSpritesOff);
    EXPECT_EQ(other->GetHintSprite(), nullptr);

    // The strip faded in: at the fade's end its frames are shown.
    MediaBlock *block = current->GetMediaBlock();
    block->ShowCells();
    board.GetCheck().OnMediaMarker(RebusBoardCheck::kCellAndSignHintsOn);
    EXPECT_NE(block->GetCellHint(0), nullptr);
    // The cell hint came from the combined marker, yet the marker for cells alone removes it: both
    // work on the same hint.
    board.GetCheck().OnMediaMarker(RebusBoardCheck::kCellHintsOff);
    EXPECT_EQ(block->GetCellHint(0), nullptr);
    // The hint is put back first, so that the unknown marker has something it could wrongly
    // remove.
    board.GetCheck().OnMediaMarker(RebusBoardCheck::kCellHintsOn);
    EXPECT_NE(block->GetCellHint(0), nullptr);
    board.GetCheck().OnMediaMarker(521010);
    EXPECT_NE(block->GetCellHint(0), nullptr) << "another marker does nothing";
    board.GetCheck().OnMediaMarker(RebusBoardCheck::kCellAndSignHintsOff);
    EXPECT_EQ(block->GetCellHint(0), nullptr);
    EXPECT_EQ(other->GetMediaBlock()->GetCellHint(0), nullptr);
}

TEST_F(RebusBoardTest, AnswerLineSwallowsReturnAndStaysWithinItsWidth) {
    RebusBoard &board = Make(kRebusEditMode);
    board.StartNewBoard();
    RestrainedTextBox &line = *board.GetAnswerLine();
    // Taken as a baseline, since starting the board may already have refreshed the buttons; only
    // the difference counts below.
    const int updates = pane_->buttonUpdates;
    EXPECT_EQ(line.HandleKeyEvent(layouttest::Key(13, '\r')), 1);
    EXPECT_EQ(Text(line), "");
    EXPECT_EQ(pane_->buttonUpdates, updates) << "Return alone refreshes no buttons";

    // The text rectangle is 460 wide: the test font's n characters measure 6n - 1 pixels.
    const std::string fits(76, 'a');
    EXPECT_EQ(Type(line, fits), 76);
    EXPECT_EQ(Text(line), fits);
    // The caret is moved into the middle so that a refused key has to restore both the text and
    // the caret's place, not merely drop a last character.
    line.SetCaretPosition(10);
    EXPECT_EQ(Type(line, "b"), 1) << "the key counts as taken";
    EXPECT_EQ(Text(line), fits) << "wider than the line";
    EXPECT_EQ(line.GetCaretPosition(), 10);
    // The 76 letters and the refused one each refresh the buttons, which makes 77; Return adds
    // none.
    EXPECT_EQ(pane_->buttonUpdates, updates + 77);
}

TEST_F(RebusBoardTest, HintAnswerAndIdlePromptPlayTheirSequences) {
    RebusBoard &board = Board(kRebusPlayMode, {"sun", "hat"});
    // The idle prompt depends on the board's state: before any word is put in it plays 520072, and
    // with box 1 right it plays 520005.
    board.GetCheck().IdlePrompt();
    board.GetBoxAt(1)->SetWordText(CTextBuffer("hat"));
    board.GetCheck().IdlePrompt();
    board.GetCheck().Hint(); // the current box (0) is wrong: its own hint
    EXPECT_TRUE(board.GetBoxAt(0)->IsCheckedWrong());
    EXPECT_FALSE(pane_->prompts.empty()) << "the box speaks its hint";
    board.GetBoxAt(0)->SetWordText(CTextBuffer("sun"));
    // Box 0 must be current for the next hint, since a wrong current box would speak its own hint
    // instead.
    board.FocusBoxAt(0);
    board.GetBoxAt(1)->SetWordText(CTextBuffer("hot"));
    board.GetCheck().Hint(); // the current box is right, another is wrong
    board.GetBoxAt(1)->SetWordText(CTextBuffer("hat"));
    board.GetCheck().Hint(); // all right
    // Five calls leave four entries because the first hint went through the box's prompt. An entry
    // with only an id also states that no done command and no animation were passed.
    EXPECT_EQ(pane_->played, (std::vector<Played>{{520072}, {520005}, {520059}, {520058}}));

    // One word is blanked so that ShowAnswer has something to fill in; the recorded sequences are
    // cleared so that only its own remains.
    board.GetBoxAt(1)->SetWordText(CTextBuffer(""));
    pane_->played.clear();
    board.GetCheck().ShowAnswer();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"sun", "hat"}));
    // Unlike the hints, the answer's sequence carries a done command, 581000.
    EXPECT_EQ(pane_->played, (std::vector<Played>{{821002, 581000}}));
}

TEST_F(RebusBoardTest, ShowHideAndDroppedPlayers) {
    RebusBoard &board = Board(kRebusChallengeMode, {"sun", "hat"});
    board.Hide();
    EXPECT_FALSE(board.GetAnswerLine()->IsVisible());
    EXPECT_FALSE(board.GetBoxAt(1)->IsVisible());
    board.Show();
    EXPECT_TRUE(board.GetAnswerLine()->IsVisible());
    EXPECT_TRUE(board.GetBoxAt(1)->IsVisible());

    RebusBoard &edit = Make(kRebusEditMode);
    edit.StartNewBoard();
    edit.FocusBoxAt(3);
    MediaPlayer player(layer_, 641, 481, false, pane_);
    player.SetItem(kPicture, nullptr, false);
    // The player is laid on the first cell of box 3, the current box, before it is handed over,
    // and that box's strip takes the item while its neighbour's stays empty.
    player.MoveTo(edit.GetBoxAt(3)->GetMediaBlock()->GetCell(0)->GetFrameRect().TopLeft());
    edit.AddMediaPlayer(&player);
    EXPECT_TRUE(edit.GetBoxAt(3)->GetMediaBlock()->HasItems());
    EXPECT_FALSE(edit.GetBoxAt(2)->GetMediaBlock()->HasItems());
    edit.StopActivity();

    RebusBoard &empty = Make(kRebusPlayMode);
    empty.AddMediaPlayer(&player); // neither an easel nor a box: nothing
    EXPECT_FALSE(empty.HasBoxes());
}

TEST_F(RebusBoardTest, WordListPutsTheChosenWordIntoTheCurrentBox) {
    // The list's resources are put in place before the board opens it.
    PutWordList();
    RebusBoard &board = Make(kRebusEditMode);
    board.StartNewBoard();
    board.FocusBoxAt(2);
    board.OpenWordList();
    ASSERT_NE(board.GetWordList(), nullptr);
    EXPECT_EQ(board.GetWordList()->GetBoxBounds().TopLeft(), BoardWordList::kPoint);
    EXPECT_EQ(ActiveGroup(), board.GetWordListGroup());
    PressWord(*board.GetWordList(), 3); // "a3"
    // OK writes the pressed word into box 2, which stayed current while the list was open, then
    // drops the list and its group and gives the keyboard back to the word boxes.
    board.CloseWordList(true);
    EXPECT_EQ(board.GetWordList(), nullptr);
    EXPECT_EQ(board.GetWordListGroup(), nullptr);
    EXPECT_EQ(ActiveGroup(), board.GetWordGroup());
    EXPECT_EQ(Texts()[2], "a3");

    // Closing left no list behind, so this opens a new one and GetWordList must be asked again. A
    // different word is pressed, so a Cancel that still wrote it would show.
    board.OpenWordList();
    PressWord(*board.GetWordList(), 5);
    board.CloseWordList(false);
    EXPECT_EQ(Texts()[2], "a3") << "Cancel keeps the word";
}

} // namespace
