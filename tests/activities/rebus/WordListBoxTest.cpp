/*
 * Exercises the modal word list, which shows one letter's words in columns, changes letter by tabs
 * and keys, and copies a pressed word into its chosen box. The fixture opens a list on 'A' over
 * the scene's layer for each test and records the commands its buttons post. Keys go through a
 * helper that also runs posted callbacks, so a test sees the state after the deferred work.
 */
#include "activities/rebus/words/WordListBox.h"
#include "activities/rebus/words/CTabAnimation.h"
#include "framework/core/XPostedCallback.h"
#include "game/FWSharedIds.h"
#include "tests/activities/rebus/WordBoxScene.h"
#include "tests/support/CommandRecorder.h"
#include "text/CTextFont.h"
#include "text/CTextFontList.h"
#include "text/CTextLayerPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace wordboxtest;

// A list at (80, 100).
class WordListBoxTest : public WordBoxScene {
protected:
    // The words are put in place before the list that shows them is made, and the layer's
    // threshold is noted before the list can change it.
    void SetUp() override {
        WordBoxScene::SetUp();
        PutWordList();
        threshold_ = layer_->GetActiveThreshold();
        list_ = std::make_unique<WordListBox>(layer_, XPoint(80, 100), &owner_,
                                              Pane()->GetFontList(), 'A', 13, fw::kDefaultFont);
        list_->Open();
    }
    // The list goes first, then callbacks still waiting run while the scene exists, and only then
    // is the scene taken down.
    void TearDown() override {
        list_.reset();
        RunPostedCallbacks();
        WordBoxScene::TearDown();
    }
    std::string Words() { return Text(*list_); }
    // Gives 0 when no tab is selected.
    char Selected() {
        return list_->GetSelectedTab() != nullptr ? list_->GetSelectedTab()->GetLetter() : 0;
    }
    int Key(uint32_t vk, int32_t ch = 0) {
        const int taken = list_->HandleKeyEvent(layouttest::Key(vk, ch));
        RunPostedCallbacks();
        return taken;
    }
    void PressLine(int32_t line) { PressWord(*list_, line); }
    // Built from pointer and length, so it does not rely on a closing zero in the buffer.
    std::string Chosen() {
        const CTextBuffer &t = list_->GetChosenBox()->GetText();
        return std::string(t.GetChars(), static_cast<size_t>(t.GetLength()));
    }

    // What the list's buttons post to the board.
    testsupport::CommandRecorder owner_;
    // Holds the address of owner_, so it is declared after it and would be destroyed before it.
    std::unique_ptr<WordListBox> list_;
    int32_t threshold_ = 0;
};

// Lines count from 0 and end with a carriage return: for "bat\rbee\rbus\r" and 1 the start is 4
// and the result "bee". The line must exist, since npos + 1 is 0 and the count would start over at
// the top.
std::string Line(const std::string &words, int line) {
    size_t start = 0;
    for (int i = 0; i < line; ++i) {
        start = words.find('\r', start) + 1;
    }
    return words.substr(start, words.find('\r', start) - start);
}

// A line of text holds one word from each column with a tab between. Words a0 to a12 fill the 13
// rows, so a13 joins row 0, and row 1 has no second word and no tab.
TEST_F(WordListBoxTest, ThirteenWordsFillAColumnAndTheFourteenthStartsTheNext) {
    EXPECT_EQ(list_->GetCurrentLetter(), 'A');
    EXPECT_EQ(list_->GetTabCount(), 26);
    EXPECT_EQ(Selected(), 'A');
    // The list's corner, plus (4, 5) for the first tab, plus one tab step of 18.
    EXPECT_EQ(list_->GetTab(1)->GetPosition(), XPoint(80 + 4 + 18, 100 + 5));
    EXPECT_EQ(Line(Words(), 0), "a0\ta13");
    EXPECT_EQ(Line(Words(), 1), "a1");
    EXPECT_EQ(Line(Words(), 12), "a12");
    EXPECT_EQ(layer_->GetActiveThreshold(), WordListBox::kOrder - 1) << "modal while open";
}

TEST_F(WordListBoxTest, LettersAndArrowsPickTabs) {
    EXPECT_EQ(Key('B', 'b'), 1);
    EXPECT_EQ(Selected(), 'B');
    EXPECT_EQ(list_->GetCurrentLetter(), 'B');
    EXPECT_EQ(Words(), "bat\rbee\rbus\r");
    EXPECT_EQ(Key('5', '5'), 0) << "a digit is not taken";
    EXPECT_EQ(list_->GetTab(1)->Select(), 0) << "the selected tab again does nothing";

    Key('A', 'a');
    // Keys 37, 38 and 40 are Left, Up and Down. At either end of the alphabet the key is still
    // taken, but the selection stays.
    EXPECT_EQ(Key(38), 1);
    EXPECT_EQ(Selected(), 'A') << "Up at 'A'";
    Key('Z', 'z');
    EXPECT_EQ(Key(40), 1);
    EXPECT_EQ(Selected(), 'Z') << "Down at 'Z'";
    Key(37);
    EXPECT_EQ(Selected(), 'Y');
    Key('C', 'c');
    EXPECT_EQ(Words(), "") << "a letter without words shows an empty list";
}

TEST_F(WordListBoxTest, ReturnAndEscapePressOkAndCancel) {
    EXPECT_EQ(Key(13, '\r'), 1);
    EXPECT_EQ(Key(27, 27), 1);
    EXPECT_EQ(owner_.commands,
              (std::vector<int32_t>{WordListBox::kOkCommand, WordListBox::kCancelCommand}));
}

// Sound id 0 is a real id and differs from having none: the first word has id 0, the second has no
// id.
TEST_F(WordListBoxTest, APressedWordWithASoundFillsTheChosenBox) {
    Key('B', 'b');
    PressLine(0);
    EXPECT_EQ(Chosen(), "bat") << "sound id 0 still plays";
    PressLine(1);
    EXPECT_EQ(Chosen(), "bat") << "no sound id: silence, the box as it was";
    PressLine(2);
    EXPECT_EQ(Chosen(), "bus");

    // Changing the page must not clear the chosen word either, since "bus" comes from the 'B'
    // page.
    Key('X', 'x');
    EXPECT_FALSE(list_->HandleMouseDown(layouttest::Mouse(XPoint(80 + 21, 100 + 46))))
        << "the 'X' page lights nothing";
    EXPECT_EQ(Chosen(), "bus");
}

TEST_F(WordListBoxTest, WordsAreBlackAndALitWordRedWithoutRecolouringOtherBoxes) {
    // The scene's palette: grey i at entry i, red (200, 0, 0) at 20 and 30.
    EXPECT_EQ(list_->GetTextColour(), 9);
    EXPECT_EQ(list_->GetHighlightColour(), 20);
    ASSERT_NE(list_->GetCharMap(), nullptr);
    ASSERT_NE(list_->GetChosenBox()->GetCharMap(), nullptr);
    for (const CTextCharMap *map : {list_->GetCharMap(), list_->GetChosenBox()->GetCharMap()}) {
        // An empty map would let the loop pass without checking anything.
        ASSERT_GT(map->GetCount(), 0);
        for (int16_t i = 0; i < map->GetCount(); ++i) {
            EXPECT_EQ(map->GetValueAt(i), 9);
        }
    }
    CTextFont *lit = Pane()->GetFontList()->GetFont(CTextHiliteBox::kHiliteFontId);
    ASSERT_NE(lit, nullptr);
    // Copied by value before a word is lit, because the font comes from the pane's shared list and
    // a reference would show any change on both sides.
    const CTextCharMap before = lit->GetColorMap();
    PressWord(*list_, 0, false);
    ASSERT_FALSE(list_->GetHiliteRect().IsEmpty());
    EXPECT_EQ(lit->GetColorMap().GetCount(), before.GetCount());
    for (int16_t i = 0; i < before.GetCount(); ++i) {
        EXPECT_EQ(lit->GetColorMap().GetValueAt(i), before.GetValueAt(i))
            << "other spoken-word boxes light in their own colour";
    }
}

// The fixture's TearDown resets the pointer once more, which does nothing when it is already
// empty.
TEST_F(WordListBoxTest, ClosingGivesTheLayerItsThresholdBack) {
    list_.reset();
    EXPECT_EQ(layer_->GetActiveThreshold(), threshold_);
}

} // namespace
