/*
 * Drives a StickerPicker through its calls and commands, then compares the picker's file list, the
 * cache read back from disk and the cells and buttons on show. Files, caches and changed tables go
 * in place before Open(), because the picker under test is built there and starts from what it
 * finds. The fixture's picker_ owns that picker, so a reference from Open() is dead once picker_
 * is reset or Open() runs again. Adding a sticker also switches the picker to the child's own
 * stickers, which many of the later cell checks rely on.
 */
#include "activities/rebus/stickers/StickerCategory.h"
#include "activities/rebus/stickers/StickerCell.h"
#include "activities/services/pieces/CStickerPopup.h"
#include "game/FWButton.h"
#include "platform/Exceptions.h"
#include "tests/activities/rebus/StickerScene.h"
#include "text/CTextBox.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

using namespace stickertest;
using Names = std::vector<std::string>;

class StickerPickerTest : public StickerScene {};

TEST_F(StickerPickerTest, NewStickersCountDownFromTheTopAndShowFirst) {
    StickerPicker &picker = Open();
    EXPECT_FALSE(fs::exists(Folder())) << "no folder until the first sticker";
    EXPECT_EQ(picker.GetCurrentCategory(), 0);
    // Numbers run downwards, so the first sticker becomes 99999999 and the second 99999998, and a
    // list in name order has the newest first.
    picker.AddSticker(Picture().get());
    picker.AddSticker(Picture().get());
    EXPECT_EQ(Listed(), (Names{"99999998.stk", "99999999.stk"}));
    EXPECT_EQ(CacheNames(), (Names{"99999998.stk", "99999999.stk"}));
    // The child's own stickers have the index after the last table category: with categories 0 and
    // 1 in the table, that is 2.
    EXPECT_EQ(picker.GetCurrentCategory(), picker.GetCategoryCount());
    EXPECT_TRUE(picker.GetPageCell(0)->HasItems());
    EXPECT_TRUE(picker.GetPageCell(1)->HasItems());
    EXPECT_FALSE(picker.GetPageCell(2)->HasItems());
    EXPECT_TRUE(picker.GetTrash()->IsVisible());
    EXPECT_EQ(picker.GetDropTarget(), picker.GetTrash());

    // Open() builds the new picker before the assignment destroys the old one, so without this
    // reset two pickers would be alive at once.
    picker_.reset();
    StickerPicker &again = Open();
    EXPECT_EQ(Listed(), (Names{"99999998.stk", "99999999.stk"})) << "read back from the cache";
    EXPECT_TRUE(again.GetRecentCell(1)->HasItems());
    EXPECT_EQ(again.GetDropTarget(), nullptr) << "the first category shows";
}

TEST_F(StickerPickerTest, TheNextNumberSkipsNamesTaken) {
    // In both rounds 12.stk is the only listed sticker, so 11 is tried next. In the second round a
    // file already has that name, although it is not listed, and the number drops to 10.
    for (bool elevenTaken : {false, true}) {
        fs::remove_all(Folder());
        WriteFile("12.stk", StickerFiles::kStickerMark);
        if (elevenTaken) {
            WriteFile("11.stk", 1234); // not a sticker, but its name is taken
        }
        WriteCache({"12.stk"}, 1);
        StickerPicker &picker = Open();
        picker.AddSticker(Picture().get());
        EXPECT_EQ(Listed()[0], elevenTaken ? "10.stk" : "11.stk");
    }
}

TEST_F(StickerPickerTest, RemovingTheOnlyStickerLeavesAnEmptyCache) {
    StickerPicker &picker = Open();
    picker.AddSticker(Picture().get());
    // The new sticker is in cell 0, because adding it left the child's own stickers on show from
    // their first page.
    picker.RemoveSticker(picker.GetPageCell(0));
    EXPECT_FALSE(fs::exists(Folder() / "99999999.stk"));
    EXPECT_EQ(picker.GetFileCount(), 0);
    // CacheNames() adds "tail" when bytes follow the counted names, so an empty result means that
    // the removed name is gone as well as the count being 0.
    EXPECT_EQ(CacheNames(), Names{});
    EXPECT_FALSE(picker.GetPageCell(0)->HasItems());
}

TEST_F(StickerPickerTest, RemovingFromTheSecondPageKeepsTheOthers) {
    StickerPicker &picker = Open();
    for (int i = 0; i < 6; ++i) {
        picker.AddSticker(Picture().get());
    }
    // The six stickers are 99999994 to 99999999 at indexes 0 to 5. A page starting at 4 shows
    // indexes 4 and 5, so cell 1 is index 5, which is 99999999.
    picker.TurnPage(4);
    EXPECT_EQ(picker.GetPageStart(), 4);
    picker.RemoveSticker(picker.GetPageCell(1)); // the oldest, 99999999
    EXPECT_EQ(Listed(), (Names{"99999994.stk", "99999995.stk", "99999996.stk", "99999997.stk",
                               "99999998.stk"}));
    EXPECT_EQ(CacheNames(), Listed());
    EXPECT_FALSE(fs::exists(Folder() / "99999999.stk"));
}

TEST_F(StickerPickerTest, CategoriesPageByFourAndWrap) {
    StickerPicker &picker = Open();
    ASSERT_EQ(picker.GetCategoryCount(), 2) << "case does not split a category";
    EXPECT_EQ(picker.GetLabel()->GetGroup(), nullptr) << "the label takes no keys";
    EXPECT_EQ(picker.GetCategory(0).GetCount(), 9);
    EXPECT_EQ(picker.GetCategory(1).GetFirstRow(), 9);
    EXPECT_EQ(picker.GetNextButton()->GetState(), FWButton::kNormal);
    std::vector<int32_t> starts;
    // Nine stickers make pages at 0, 4 and 8. Forwards from 8 would be 12, past the end, so it
    // wraps to 0; backwards from 0 goes to the last page, 8, and then to 4.
    for (int32_t step : {4, 4, 4, -4, -4}) {
        picker.HandleCommand(step > 0 ? StickerPicker::kNextPageCommand
                                      : StickerPicker::kPreviousPageCommand,
                             nullptr);
        starts.push_back(picker.GetPageStart());
    }
    EXPECT_EQ(starts, (std::vector<int32_t>{4, 8, 0, 8, 4}));
    picker.TurnPage(4);
    EXPECT_TRUE(picker.GetPageCell(0)->HasItems());
    EXPECT_FALSE(picker.GetPageCell(1)->HasItems()) << "page 8 holds one sticker";

    picker.SelectCategory(1);
    EXPECT_EQ(picker.GetNextButton()->GetState(), FWButton::kHidden) << "exactly four";
    EXPECT_EQ(picker.GetPreviousButton()->GetState(), FWButton::kHidden);
    EXPECT_TRUE(picker.GetPageCell(3)->HasItems());
    // An index below 0 selects the child's own stickers (2 here), while one above that, such as 7,
    // falls back to category 0.
    picker.SelectCategory(-1);
    EXPECT_EQ(picker.GetCurrentCategory(), 2) << "a negative value shows the child's own";
    picker.SelectCategory(7);
    EXPECT_EQ(picker.GetCurrentCategory(), 0);
}

TEST_F(StickerPickerTest, AHostileCacheNamesNothingOutsideTheFolder) {
    WriteFile("5.stk", 1234); // wrong mark
    WriteFile("7.stk", StickerFiles::kStickerMark);
    fs::create_directories(Folder().parent_path());
    { std::ofstream(Folder().parent_path() / "victim.stk") << "keep"; }
    // Only 7.stk is in the folder, ends in the suffix and starts with the mark. The others lead
    // out of the folder, have the wrong mark, hold a control character or lack the suffix. The hex
    // escape ends at the full stop, so that name is "a", the byte 1 and ".stk".
    WriteCache({"../victim.stk", "5.stk", "7.stk", "/etc/passwd.stk", "a\x01.stk", "7.txt"}, 6);
    StickerPicker &picker = Open();
    EXPECT_EQ(Listed(), Names{"7.stk"});
    EXPECT_EQ(CacheNames(), Names{"7.stk"}) << "rewritten whole, no tail";
    // The picker opens on the first category, so the child's own stickers must be selected before
    // cell 0 stands for 7.stk.
    picker.SelectCategory(picker.GetCategoryCount());
    picker.RemoveSticker(picker.GetPageCell(0));
    EXPECT_TRUE(fs::exists(Folder().parent_path() / "victim.stk"));
    EXPECT_TRUE(fs::exists(Folder() / "5.stk"));
    EXPECT_EQ(CacheNames(), Names{});
}

TEST_F(StickerPickerTest, AnUnreadableCacheFallsBackToTheScan) {
    WriteFile("5.stk", 1234);
    WriteFile("7.stk", StickerFiles::kStickerMark);
    WriteCache({"7.stk"}, 1000000); // promises more names than it holds
    Open();
    EXPECT_EQ(Listed(), Names{"7.stk"});
    // CacheNames() reads as many names as the count says, so this one-name result also shows that
    // the count of 1000000 was replaced by 1.
    EXPECT_EQ(CacheNames(), Names{"7.stk"});
}

TEST_F(StickerPickerTest, CellButtonsShowForASoundAndAnAnimation) {
    StickerPicker &picker = Open();
    auto shown = [](FWButton *button) { return button->GetState() != FWButton::kHidden; };
    // Category 1 is the birds: row 0 has sound 7 and row 1 has sound 0, so only the first cell
    // gets a sound button.
    picker.SelectCategory(1);
    EXPECT_TRUE(shown(picker.GetSoundButton(0)));
    EXPECT_FALSE(shown(picker.GetAnimationButton(0)));
    EXPECT_FALSE(shown(picker.GetSoundButton(1)));
    EXPECT_EQ(picker.HandleCommand(StickerPicker::kSoundCommand, nullptr), 1);
    EXPECT_NE(picker.GetPageCell(0)->GetNextTime(), kNotScheduled) << "the cell plays";
    picker.StopCells();
    EXPECT_EQ(picker.GetPageCell(0)->GetNextTime(), kNotScheduled);

    std::unique_ptr<MediaPlayer> flipbook = Picture();
    // With two pictures the player has something to animate, and with no sound set only the
    // animation button should show.
    flipbook->SetItems({wordboxtest::kPicture, wordboxtest::kPicture}, {}, 0, 100, false);
    picker.AddSticker(flipbook.get());
    EXPECT_TRUE(shown(picker.GetAnimationButton(0)));
    EXPECT_FALSE(shown(picker.GetSoundButton(0)));
    picker.SelectCategory(0);
    EXPECT_FALSE(shown(picker.GetAnimationButton(0))) << "a category's cell: no animation";
}

TEST_F(StickerPickerTest, PagingKeepsOneTipPerButtonWithItsLatestTextAndClosingLeavesNone) {
    StickerPicker &picker = Open();
    // The count after opening is the baseline, so the test does not depend on how many tips the
    // picker makes.
    const int32_t tips = rebus_->tips.GetTipCount();
    EXPECT_GT(tips, 0);
    // Ending on category 1 matters: its first cell has a sound, which the record checked below
    // describes.
    for (int32_t category : {1, 0, 1}) {
        picker.SelectCategory(category);
    }
    EXPECT_EQ(rebus_->tips.GetTipCount(), tips);
    const CToolTipRecord *sound = rebus_->tips.GetTipOf(picker.GetSoundButton(0));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->textId, 591000); // sound only
    EXPECT_NE(sound->enabled, 0);

    // A sticker with pictures and a sound: both buttons tell of both.
    std::unique_ptr<MediaPlayer> both = Picture();
    both->SetItems({wordboxtest::kPicture, wordboxtest::kPicture}, {}, 0, 100, false);
    both->SetSound(7, nullptr, false);
    picker.AddSticker(both.get());
    for (FWButton *button : {picker.GetSoundButton(0), picker.GetAnimationButton(0)}) {
        const CToolTipRecord *record = rebus_->tips.GetTipOf(button);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->textId, 591030);
        EXPECT_NE(record->enabled, 0);
    }
    EXPECT_EQ(rebus_->tips.GetTipCount(), tips);

    // The tip manager belongs to the Rebus pane and outlives the picker, so tips left behind would
    // still be counted here.
    picker_.reset();
    EXPECT_EQ(rebus_->tips.GetTipCount(), 0) << "no record outlives its button";
}

TEST_F(StickerPickerTest, ThePopupChoosesACategoryAndTheRowAfterTheLastShowsTheChildsOwn) {
    std::string rows;
    // Row i spans 14i to 14i + 14, so row 1 is 14 to 28. There are 35 rows so that the limit of 30
    // is passed.
    for (int i = 0; i < 35; ++i) {
        rows += "0\t" + std::to_string(14 * i) + "\t60\t" + std::to_string(14 * i + 14) + "\r\n";
    }
    fetcher_->Put(kTextType, StickerPicker::kPopupTable, rows);
    Put(500311, 60, 420, 53);
    Put(500219, 60, 420, 54);
    StickerPicker &picker = Open();
    EXPECT_EQ(picker.GetPopupRows().size(), 30u) << "at most 30 rows";
    EXPECT_EQ(picker.GetPopupRows()[1], XRect(0, 14, 60, 28));

    EXPECT_EQ(picker.HandleCommand(StickerPicker::kCategoryCommand, nullptr), 1);
    ASSERT_NE(picker.GetPopup(), nullptr);
    EXPECT_EQ(picker.GetPopup()->GetSelected(), 0) << "the current category";
    // The choice takes effect with kPopupCommand, which also closes the popup, so the popup has to
    // be fetched anew after each opening.
    picker.GetPopup()->Select(1);
    picker.HandleCommand(StickerPicker::kPopupCommand, nullptr);
    EXPECT_EQ(picker.GetPopup(), nullptr);
    EXPECT_EQ(picker.GetCurrentCategory(), 1);
    EXPECT_EQ(picker.GetCategoryButton()->GetState(), FWButton::kNormal);

    picker.HandleCommand(StickerPicker::kCategoryCommand, nullptr);
    picker.GetPopup()->Select(picker.GetCategoryCount());
    picker.HandleCommand(StickerPicker::kPopupCommand, nullptr);
    EXPECT_EQ(picker.GetCurrentCategory(), picker.GetCategoryCount());
    EXPECT_EQ(picker.GetDropTarget(), picker.GetTrash()) << "the child's own stickers";
}

TEST_F(StickerPickerTest, WithNoNumberLeftNothingIsSaved) {
    // Number 1 is the lowest there is, so counting down from it leaves no name for a new sticker.
    WriteFile("1.stk", StickerFiles::kStickerMark);
    WriteCache({"1.stk"}, 1);
    StickerPicker &picker = Open();
    picker.AddSticker(Picture().get());
    EXPECT_EQ(Listed(), Names{"1.stk"});
    EXPECT_EQ(CacheNames(), Names{"1.stk"});
    EXPECT_EQ(host_.GetMessageBoxes(), std::vector<std::string>{"No room"});
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 2)
        << "the sticker and the cache only";
}

TEST_F(StickerPickerTest, ABrokenStickerLeavesItsCellEmptyWithoutAMessage) {
    WriteFile("8.stk", StickerFiles::kStickerMark);
    {
        // The mark, then a player record cut short.
        XOutFileStream out(XDirSpec(XString(Folder().c_str())), XString("7.stk"), 0, 0, false);
        // The mark is whole, so the file is still listed; reading fails only when the cell loads
        // the player. The intact 8.stk after it shows that the next cell is filled all the same.
        out << StickerFiles::kStickerMark << int32_t{3};
        out.Close();
    }
    WriteCache({"7.stk", "8.stk"}, 2);
    StickerPicker &picker = Open();
    picker.SelectCategory(picker.GetCategoryCount());
    EXPECT_EQ(Listed(), (Names{"7.stk", "8.stk"}));
    EXPECT_FALSE(picker.GetPageCell(0)->HasItems());
    EXPECT_TRUE(picker.GetPageCell(1)->HasItems());
    EXPECT_TRUE(host_.GetMessageBoxes().empty());
}

// Fails in the middle of a save, as a full disk would: the exception comes when the picker asks
// the player to write itself.
class FailingPlayer : public MediaPlayer {
public:
    using MediaPlayer::MediaPlayer;
    void WriteTo(XOutStream &) override { throw CFileException(CFileException::diskFull); }
};

TEST_F(StickerPickerTest, AStickerThatCannotBeWrittenIsNotListed) {
    StickerPicker &picker = Open();
    // A good sticker comes first, so the failed one would have been 99999998, and the list and
    // cache must keep 99999999.
    picker.AddSticker(Picture().get());
    FailingPlayer failing(layer_, 641, 481, false, rebus_);
    failing.SetItem(wordboxtest::kPicture, nullptr, false);
    picker.AddSticker(&failing);
    EXPECT_EQ(Listed(), Names{"99999999.stk"});
    EXPECT_EQ(CacheNames(), Names{"99999999.stk"});
    EXPECT_FALSE(fs::exists(Folder() / "99999998.stk"));
    ASSERT_EQ(host_.GetMessageBoxes().size(), 1u);
}

} // namespace
