// The Rebus pane's furniture: the buttons each mode has and where the bottom row packs them, the
// mode buttons and sign, the operations that dim and refresh the buttons, the tips, the picture
// sets of each screen, and the reserve file on the disk.

#include "activities/rebus/pane/RebusPane.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XAnimSetRef.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "tests/activities/rebus/RebusPaneScene.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <vector>

using namespace rebuspanetest;

namespace {

using Place = std::pair<int32_t, int32_t>;

// Adds to the scene a way to open a pane with one mode's buttons and to read back what stands on
// it. The tests look at the pane from outside, through its button getter, its tip manager and the
// files in the child's folder.
class RebusPaneButtonsTest : public RebusPaneScene {
protected:
    // The pane showing the mode's buttons.
    BarePane *PaneIn(int32_t mode) {
        // A null pane means the module did not become the current one; it is handed on, and the
        // tests stop on it with an assertion. The game's mode is set before the buttons are made,
        // so the pane and its game agree on the mode.
        BarePane *pane = OpenBarePane();
        if (pane != nullptr) {
            pane->GetGame().SetMode(mode);
            pane->MakeButtons(mode);
        }
        return pane;
    }
    // Every command that has a button now, with the button's place.
    static std::map<int32_t, Place> Buttons(const RebusPane &pane) {
        std::map<int32_t, Place> found;
        // The three mode buttons are left out of this list, as MakeModeButtons makes them
        // separately. A command without a button gets no entry, so comparing the whole map finds a
        // button too many as well as one missing.
        for (int32_t command :
             {RebusPane::kLeave, RebusPane::kCheck, RebusPane::kHint, RebusPane::kGrowSlide,
              RebusPane::kHelp, RebusPane::kPrint, RebusPane::kNew, RebusPane::kSample,
              RebusPane::kSave, RebusPane::kOpen, RebusPane::kEasel, RebusPane::kWordList,
              RebusPane::kAnswer}) {
            if (FWButton *button = pane.GetButton(command)) {
                found[command] = {button->GetPosition().x, button->GetPosition().y};
            }
        }
        return found;
    }
    // Counts the space a file takes on the disk, which for a sparse file is less than its size.
    // The block count is in units of 512 bytes. A failed stat gives -1, which can't pass the
    // tests' lower bounds.
    static int64_t DiskBytes(const std::filesystem::path &path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_blocks) * 512 : -1;
    }
    std::filesystem::path ReservePath() const { return ChildFolder() / kReserveName; }
};

// One set of options and the full map of buttons it must give. savedBoard puts a board file in the
// child's folder before the pane opens; nonAmerican goes into the global edition flag.
struct ButtonCase {
    const char *name;
    int32_t mode;
    int32_t printing;
    int32_t saving;
    int32_t growSlides;
    int32_t nonAmerican;
    bool savedBoard;
    std::map<int32_t, Place> buttons;
};

TEST_F(RebusPaneButtonsTest, EachModeHasItsButtonsAndTheBottomRowPacksThem) {
    // These places stay the same in every mode that has the button. The bottom row has no fixed
    // places: its slots start at x 254 and lie 70 apart at y 441, and a missing button lets the
    // later ones move left.
    const Place leave{9, 430}, check{14, 165}, hint{14, 213}, grow{10, 406}, help{85, 378},
        easel{51, 302}, words{14, 262}, answer{14, 270};
    // With print, new, sample, save and open all there, open stands in the fifth slot, 254 + 4 *
    // 70 = 534. Without printing, new takes 254 and sample 324. Without saving, open is there in
    // edit mode if a board is saved already, and takes the slot save would have had, 464.
    const std::vector<ButtonCase> cases = {
        {"play with printing",
         1,
         1,
         1,
         1,
         0,
         false,
         {{RebusPane::kLeave, leave},
          {RebusPane::kCheck, check},
          {RebusPane::kHint, hint},
          {RebusPane::kGrowSlide, grow},
          {RebusPane::kHelp, help},
          {RebusPane::kWordList, words},
          {RebusPane::kPrint, {254, 441}}}},
        {"play, no printing, no grow slides",
         1,
         0,
         1,
         0,
         0,
         false,
         {{RebusPane::kLeave, leave},
          {RebusPane::kCheck, check},
          {RebusPane::kHint, hint},
          {RebusPane::kHelp, help},
          {RebusPane::kWordList, words}}},
        {"play in the non-American edition",
         1,
         1,
         1,
         1,
         1,
         false,
         {{RebusPane::kLeave, leave},
          {RebusPane::kCheck, check},
          {RebusPane::kHint, hint},
          {RebusPane::kHelp, help},
          {RebusPane::kPrint, {254, 441}}}},
        {"edit with printing and saving",
         0,
         1,
         1,
         1,
         0,
         false,
         {{RebusPane::kLeave, leave},
          {RebusPane::kHelp, help},
          {RebusPane::kEasel, easel},
          {RebusPane::kPrint, {254, 441}},
          {RebusPane::kNew, {324, 441}},
          {RebusPane::kSample, {394, 441}},
          {RebusPane::kSave, {464, 441}},
          {RebusPane::kOpen, {534, 441}}}},
        {"edit without printing or saving, nothing saved: no open button",
         0,
         0,
         0,
         1,
         0,
         false,
         {{RebusPane::kLeave, leave},
          {RebusPane::kHelp, help},
          {RebusPane::kEasel, easel},
          {RebusPane::kNew, {254, 441}},
          {RebusPane::kSample, {324, 441}}}},
        {"edit without saving but with a saved board",
         0,
         1,
         0,
         1,
         0,
         true,
         {{RebusPane::kLeave, leave},
          {RebusPane::kHelp, help},
          {RebusPane::kEasel, easel},
          {RebusPane::kPrint, {254, 441}},
          {RebusPane::kNew, {324, 441}},
          {RebusPane::kSample, {394, 441}},
          {RebusPane::kOpen, {464, 441}}}},
        {"challenge with printing",
         2,
         1,
         1,
         1,
         0,
         false,
         {{RebusPane::kLeave, leave},
          {RebusPane::kCheck, check},
          {RebusPane::kHint, hint},
          {RebusPane::kAnswer, answer},
          {RebusPane::kPrint, {254, 441}},
          {RebusPane::kOpen, {324, 441}}}},
    };
    for (const ButtonCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The options are written before the pane is opened, because the set of buttons is chosen
        // from them when the buttons are made.
        CAdultPrefs adult;
        adult.SetEnablePrinting(c.printing);
        adult.SetAllowSaving(c.saving);
        CUserPrefs(&GetUserPrefs()).SetAllowGrowSlides(c.growSlides);
        gNonAmericanText = c.nonAmerican;
        // Clears boards left by the case before, so that whether open appears depends on this
        // case's savedBoard alone.
        std::filesystem::remove_all(ChildFolder() / "Rebus");
        if (c.savedBoard) {
            WriteFile(ChildFolder() / "Rebus" / "Rebus 1.reb", "board");
        }
        // Opening a new module replaces the one from the last case, so no button is carried over
        // from it.
        BarePane *pane = PaneIn(c.mode);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(Buttons(*pane), c.buttons);
        // The edition flag is global and would otherwise reach the next case and later tests.
        gNonAmericanText = 0;
    }
}

// A mode change deletes what the new mode has no use for, with its tip, keeps what both share
// and moves the bottom row.
TEST_F(RebusPaneButtonsTest, AModeChangeKeepsSharedButtonsAndDropsTheOthersWithTheirTips) {
    // The default options allow printing and saving, so edit mode starts with its full set of
    // buttons.
    BarePane *pane = PaneIn(RebusPane::kEdit);
    ASSERT_NE(pane, nullptr);
    CToolTipManager *tips = pane->GetToolTips();
    ASSERT_NE(tips, nullptr);
    FWButton *leave = pane->GetButton(RebusPane::kLeave);
    FWButton *print = pane->GetButton(RebusPane::kPrint);
    const int32_t editTips = tips->GetTipCount();
    // One tip for each button of edit mode: leave, help, easel, print, new, sample, save and open.
    EXPECT_EQ(editTips, 8);

    pane->GetGame().SetMode(RebusPane::kChallenge);
    pane->MakeButtons(RebusPane::kChallenge);
    // Comparing pointers shows that the shared buttons are the same objects, not new ones made at
    // the same place.
    EXPECT_EQ(pane->GetButton(RebusPane::kLeave), leave);
    EXPECT_EQ(pane->GetButton(RebusPane::kPrint), print);
    EXPECT_EQ(pane->GetButton(RebusPane::kEasel), nullptr);
    EXPECT_EQ(pane->GetButton(RebusPane::kNew), nullptr);
    // Leave, check, hint, answer, print and open remain. A tip left behind for a deleted button
    // would make the count higher.
    EXPECT_EQ(tips->GetTipCount(), 6);
    // Open was the fifth button of the row at 534; with new, sample and save gone it follows print
    // in the second slot.
    EXPECT_EQ(pane->GetButton(RebusPane::kOpen)->GetPosition(), XPoint(324, 441));

    // A button registered again keeps one record, with the new text.
    pane->AddToolTip(print, 591030);
    EXPECT_EQ(tips->GetTipCount(), 6);
    EXPECT_EQ(tips->GetTipOf(print)->textId, 591030);
}

TEST_F(RebusPaneButtonsTest, WithoutTheTipsOptionThereIsNoManagerAndTheTipCallsDoNothing) {
    // This must come before the pane is opened, since the option decides whether the pane has a
    // tip manager at all.
    CAdultPrefs().SetEnableToolTips(0);
    BarePane *pane = PaneIn(RebusPane::kPlay);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetToolTips(), nullptr);
    // A sprite that is no button of the pane is enough here: with no manager, the four calls below
    // have nowhere to look it up and must simply return.
    XSpriteAnimation extra;
    pane->AddToolTip(&extra, 591000);
    pane->EnableToolTip(&extra, true);
    pane->SetToolTipsEnabled(false);
    pane->RemoveToolTip(&extra);
    // The buttons themselves do not depend on the tips option.
    EXPECT_NE(pane->GetButton(RebusPane::kCheck), nullptr);
}

TEST_F(RebusPaneButtonsTest, ChallengeDimsTheModeGroupUntilTheButtonsAreEnabledAgain) {
    BarePane *pane = PaneIn(RebusPane::kPlay);
    ASSERT_NE(pane, nullptr);
    CToolTipManager *tips = pane->GetToolTips();
    pane->MakeModeButtons(RebusPane::kPlay);
    // Looks the button up anew at every call, so the checks hold even if a mode change replaces
    // the button object.
    auto state = [&](int32_t command) { return pane->GetButton(command)->GetState(); };
    auto tipOn = [&](int32_t command) {
        return tips->GetTipOf(pane->GetButton(command))->enabled != 0;
    };
    // The button of the current mode is latched and its tip is off, while the other mode can be
    // picked and keeps its tip.
    EXPECT_EQ(state(RebusPane::kPlayMode), FWButton::kLatched);
    EXPECT_EQ(state(RebusPane::kEditMode), FWButton::kNormal);
    EXPECT_FALSE(tipOn(RebusPane::kPlayMode));
    EXPECT_TRUE(tipOn(RebusPane::kEditMode));

    // The game's mode changes first, then the tools, then the mode buttons, as all three have to
    // name the same mode.
    pane->GetGame().SetMode(RebusPane::kChallenge);
    pane->MakeButtons(RebusPane::kChallenge);
    pane->MakeModeButtons(RebusPane::kChallenge);
    for (int32_t command :
         {RebusPane::kEditMode, RebusPane::kPlayMode, RebusPane::kChallengeMode}) {
        EXPECT_EQ(state(command), FWButton::kDimmed) << command;
        EXPECT_FALSE(tipOn(command)) << command;
    }

    // Enabling does not set the whole group to normal: the latch goes to the game's current mode,
    // now challenge, and that button's tip stays off.
    pane->EnableButtons(true);
    EXPECT_EQ(state(RebusPane::kChallengeMode), FWButton::kLatched);
    EXPECT_EQ(state(RebusPane::kEditMode), FWButton::kNormal);
    EXPECT_EQ(state(RebusPane::kPlayMode), FWButton::kNormal);
    EXPECT_TRUE(tipOn(RebusPane::kEditMode));
    EXPECT_TRUE(tipOn(RebusPane::kPlayMode));
    EXPECT_FALSE(tipOn(RebusPane::kChallengeMode));
}

TEST_F(RebusPaneButtonsTest, TheModeSignStandsBehindEverything) {
    BarePane *pane = PaneIn(RebusPane::kEdit);
    ASSERT_NE(pane, nullptr);
    // The first call makes the sign; the second, for play, reuses the same sprite and moves it to
    // that mode's place.
    pane->ShowModeSign(RebusPane::kEdit);
    XSpriteAnimation *sign = pane->GetModeSign();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->GetPosition(), XPoint(0, 0));
    // The order value is what puts the sign behind the other sprites, so it is checked apart from
    // the position.
    EXPECT_EQ(sign->GetOrder(), RebusPane::kSignOrder);
    pane->ShowModeSign(RebusPane::kPlay);
    EXPECT_EQ(pane->GetModeSign(), sign);
    EXPECT_EQ(sign->GetPosition(), XPoint(0, 155));
}

// EnableButtons dims the tools but not the answer, check and hint buttons, which follow
// EnableChallengeButtons; enabling again refreshes the open and board buttons.
TEST_F(RebusPaneButtonsTest, DimmingAndRefreshingFollowTheBoardAndTheSavedBoards) {
    BarePane *pane = PaneIn(RebusPane::kChallenge);
    ASSERT_NE(pane, nullptr);
    pane->MakeModeButtons(RebusPane::kChallenge);
    // The pane now reports a board, but boardContent is still false. That is the state of an empty
    // board, in which there is nothing to print.
    pane->withBoard = true;
    pane->GetGame().SetChallengesPresent(true);
    auto state = [&](int32_t command) { return pane->GetButton(command)->GetState(); };

    // Dims the tools and the mode buttons together. Check stays normal because it belongs to the
    // other switch, used next.
    pane->EnableButtons(false);
    EXPECT_EQ(state(RebusPane::kPrint), FWButton::kDimmed);
    EXPECT_EQ(state(RebusPane::kOpen), FWButton::kDimmed);
    EXPECT_EQ(state(RebusPane::kCheck), FWButton::kNormal);
    EXPECT_EQ(state(RebusPane::kPlayMode), FWButton::kDimmed);

    // The second switch takes the answer, check and hint buttons and turns their tips off along
    // with them.
    pane->EnableChallengeButtons(false);
    for (int32_t command : {RebusPane::kAnswer, RebusPane::kCheck, RebusPane::kHint}) {
        EXPECT_EQ(state(command), FWButton::kDimmed) << command;
        EXPECT_FALSE(pane->GetToolTips()->GetTipOf(pane->GetButton(command))->enabled != 0);
    }

    // Enabling works out each state again instead of restoring the old one: open looks at whether
    // challenges are present, print at whether the board has content.
    pane->EnableButtons(true);
    EXPECT_EQ(state(RebusPane::kOpen), FWButton::kNormal) << "challenges are present";
    EXPECT_EQ(state(RebusPane::kPrint), FWButton::kDimmed) << "the board is empty";
    pane->boardContent = true;
    // Changing the board does not reach the button by itself; the state follows when this update
    // is called. The same holds for the open button and UpdateOpenButton below.
    pane->UpdateBoardButtons();
    EXPECT_EQ(state(RebusPane::kPrint), FWButton::kNormal);
    pane->GetGame().SetChallengesPresent(false);
    pane->UpdateOpenButton();
    EXPECT_EQ(state(RebusPane::kOpen), FWButton::kDimmed);
}

TEST_F(RebusPaneButtonsTest, InEditTheOpenButtonShowsWhetherTheChildHasSavedBoards) {
    BarePane *pane = PaneIn(RebusPane::kEdit);
    ASSERT_NE(pane, nullptr);
    // With saving allowed, the open button exists in edit mode even when nothing is saved, and is
    // dimmed.
    EXPECT_EQ(pane->GetButton(RebusPane::kOpen)->GetState(), FWButton::kDimmed);
    // The extension text is "reb" in small letters, so this name is found only if case is ignored.
    WriteFile(ChildFolder() / "Rebus" / "Rebus 1.REB", "board");
    WriteFile(ChildFolder() / "Rebus" / "notes.txt", "not a board");
    // The folder is looked at again on this call, so the new file counts without opening the pane
    // anew.
    pane->UpdateOpenButton();
    EXPECT_EQ(pane->GetButton(RebusPane::kOpen)->GetState(), FWButton::kNormal);
}

// Each screen's sets are held, their pictures loaded, until the next screen's replace them.
TEST_F(RebusPaneButtonsTest, EachScreenHoldsItsPictureSetsUntilTheNextScreen) {
    BarePane *pane = OpenBarePane();
    ASSERT_NE(pane, nullptr);
    // Challenge fills all four slots. Screens with fewer sets leave the remaining slots 0, as the
    // easel screen does with its single set.
    pane->LoadImageSets(RebusPane::kChallenge);
    EXPECT_EQ(pane->GetImageSetIds(), (std::array<int32_t, 4>{586007, 586004, 586010, 586011}));
    // Set 586004 belongs to the challenge screen and not to the easel screen, so the move to the
    // easel must give up a reference to it.
    XAnimSetRef *held = XAnimSetRef::Find(kSpriteSetType, 586004);
    ASSERT_NE(held, nullptr);
    const int32_t heldCount = held->GetRefCount();

    pane->LoadImageSets(RebusPane::kEaselScreen);
    EXPECT_EQ(pane->GetImageSetIds(), (std::array<int32_t, 4>{586001, 0, 0, 0}));
    EXPECT_LT(held->GetRefCount(), heldCount) << "the challenge screen's sets are let go";

    pane->LoadImageSets(RebusPane::kEdit);
    EXPECT_EQ(pane->GetImageSetIds(), (std::array<int32_t, 4>{586007, 586003, 586011, 0}));
    // A screen number without sets still lets go of the previous ones and leaves all four slots 0.
    pane->LoadImageSets(42);
    EXPECT_EQ(pane->GetImageSetIds(), (std::array<int32_t, 4>{}));
}

TEST_F(RebusPaneButtonsTest, TheReserveTakesItsBytesOnTheDiskAndStepsNeverBelowZero) {
    // Leftovers of an earlier run go; other files and folders of the child stay.
    WriteFile(ChildFolder() / (std::string(kReserveName) + "0001"), "old cache");
    // This file does not start with the reserve name, and the folder below does but is no plain
    // file. Both must survive the clearing.
    WriteFile(ChildFolder() / "keep.prf", "prefs");
    std::filesystem::create_directories(ChildFolder() / (std::string(kReserveName) + "Dir"));
    // Opening the pane clears the leftovers and makes the new reserve, so the files above have to
    // be written first.
    BarePane *pane = OpenBarePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(std::filesystem::exists(ChildFolder() / (std::string(kReserveName) + "0001")));
    EXPECT_TRUE(std::filesystem::exists(ChildFolder() / "keep.prf"));
    EXPECT_TRUE(std::filesystem::is_directory(ChildFolder() / (std::string(kReserveName) + "Dir")));

    ASSERT_TRUE(pane->IsReserveReady());
    EXPECT_EQ(std::filesystem::file_size(ReservePath()), 1091952u);
    // The size alone would also be right for a sparse file. Here 1091952 bytes need at least 2133
    // units of 512, since 2132 units hold 1091584.
    EXPECT_GE(DiskBytes(ReservePath()), 1091952);

    // A negative step shortens the file by that many bytes, to 1069203, and the opposite step
    // brings back the full size.
    pane->AdjustCacheReserve(-22749);
    EXPECT_EQ(std::filesystem::file_size(ReservePath()), 1091952u - 22749u);
    pane->AdjustCacheReserve(22749);
    EXPECT_EQ(std::filesystem::file_size(ReservePath()), 1091952u);
    EXPECT_GE(DiskBytes(ReservePath()), 1091952) << "the growth is taken on the disk too";
    // The step is larger than the whole file, so the size stops at 0. The file itself remains
    // until DeleteCacheFile.
    pane->AdjustCacheReserve(-2000000);
    EXPECT_EQ(std::filesystem::file_size(ReservePath()), 0u);

    pane->DeleteCacheFile();
    EXPECT_FALSE(std::filesystem::exists(ReservePath()));
    pane->AdjustCacheReserve(100); // without a reserve: nothing
    EXPECT_FALSE(std::filesystem::exists(ReservePath()));
}

TEST_F(RebusPaneButtonsTest, WithoutAChildFolderOrAPlainNameThereIsNoReserve) {
    // The child stays signed in but has no folder, so there is nowhere to put the file. The pane
    // still opens, just without a reserve.
    std::filesystem::remove_all(ChildFolder());
    BarePane *pane = OpenBarePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->IsReserveReady());
    // Leaves the first pane before the folder comes back, so that the second attempt starts with a
    // pane of its own.
    app_->InstallModule(new gametest::IslandModule(&window_));

    std::filesystem::create_directories(ChildFolder());
    // The reserve name is read from a text resource. One with a path in it would land beside the
    // child's folder, so it is refused and no file is made there.
    fetcher_->Put(kText, RebusPane::kReserveNameText, "../outside");
    pane = OpenBarePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->IsReserveReady());
    EXPECT_FALSE(std::filesystem::exists(ChildFolder().parent_path() / "outside"));
}

// Closing the pane deletes the reserve.
TEST_F(RebusPaneButtonsTest, ClosingThePaneDeletesTheReserve) {
    BarePane *pane = PaneIn(RebusPane::kEdit);
    ASSERT_NE(pane, nullptr);
    // Installing another module closes the one that holds the pane, and the reserve goes with it
    // without a call to DeleteCacheFile.
    app_->InstallModule(new gametest::IslandModule(&window_));
    EXPECT_FALSE(std::filesystem::exists(ReservePath()));
}

} // namespace
