// The Clue Central grow slide: the flags of solved and chosen mysteries, the last mystery held
// back until the other thirteen are solved (by flag, bar, keys or a stored level), and the
// chosen mystery stored only on OK with another mystery.

#include "activities/cluecentral/clues/GrossClues.h"

#include "activities/cluecentral/CCIdleTimer.h"
#include "activities/cluecentral/ClueRunMemory.h"
#include "activities/cluecentral/clues/CFlagAnimation.h"
#include "activities/services/slides/GrossSlideBar.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/XEvent.h"
#include "platform/Messages.h"
#include "tests/activities/cluecentral/ClueSceneSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cluecentral;

namespace {

class GrossCluesTest : public cluetest::ClueScene {
protected:
    // The pictures are put into the fetcher and the first-visit flag is cleared before Open()
    // builds the pane, so both are in place for whatever the pane and the slide load.
    void SetUp() override {
        ClueScene::SetUp();
        fetcher_->Put(kPcxImageType, GrossClues::kLayout.dialogId, cluetest::Pcx(640, 480));
        for (int32_t id = GrossClues::kLayout.dialogId + 1; id <= GrossClues::kLayout.dialogId + 7;
             ++id) {
            fetcher_->Put(kPcxImageType, id, cluetest::Pcx(20, 20));
        }
        fetcher_->Put(kPcxImageType, 700069, cluetest::Pcx(14 * GrossSlideBar::kCellWidth, 10));
        fetcher_->Put(kPcxImageType, 700102, cluetest::Pcx(312, 20 * 14));
        // Two pictures per mystery: the chosen flag at FlagSprite(i) and the solved flag right
        // after it. With fourteen mysteries that makes 28 pictures.
        for (int32_t i = 0; i < 2 * GrossClues::kMysteries; ++i) {
            fetcher_->Put(kPcxImageType, GrossClues::kFirstFlag + i, cluetest::Pcx(16, 12));
        }
        ClueRunMemory::Of(&app_)->SetFirstVisit(false);
        pane_ = Open();
    }
    // Posted callbacks run first, so that a slide whose closing is still waiting in the queue is
    // gone before the holder is asked. A slide that a test left open is deleted here; an empty
    // holder gives null, which delete ignores. The base scene comes last because the pane and its
    // slide live in it.
    void TearDown() override {
        RunPostedCallbacks();
        delete pane_->GetSlideHolder().Get();
        ClueScene::TearDown();
    }
    // Opens the slide the way a saved game would: `states` holds one letter per mystery, C for
    // solved, and `stored` is the level in the preferences. Both are written before the
    // constructor runs, since the slide takes its starting state from them. The test gets a bare
    // pointer and either deletes it, closes it by command, or leaves it to TearDown.
    GrossClues *OpenSlide(const char *states, int16_t stored) {
        SetText(kLogSection, kStateLogKey, states);
        CUserPrefs(&Store()).SetClueCentralLevel(stored);
        return new GrossClues(pane_->GetAnimationLayer(), GrossClues::kLayout,
                              GrossClues::kMysteries, &pane_->GetSlideHolder());
    }
    // The picture each flag shows, by mystery.
    static std::vector<int32_t> Flags(const GrossClues *slide) {
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < GrossClues::kMysteries; ++i) {
            shown.push_back(slide->GetFlag(i)->GetSpriteID());
        }
        return shown;
    }
    static int32_t Chosen(int32_t i) { return GrossClues::FlagSprite(i); }
    static int32_t Solved(int32_t i) { return GrossClues::FlagSprite(i) + 1; }
    // Three pixels in from the top left corner, well inside the 16 by 12 flag picture.
    static XPoint FlagPoint(const GrossClues *slide, int32_t i) {
        return slide->GetFlag(i)->GetPosition() + XPoint(3, 3);
    }
    void PressAt(GrossClues *slide, XPoint point) {
        XEvent press;
        press.SetWhere(point);
        slide->HandleMouseDown(press);
    }
    // Only the message and the key code are filled in, so the slide has to decide from those two.
    void Key(GrossClues *slide, uint32_t key) {
        XEvent event;
        event.message = platform::WM_KEYDOWN;
        event.wParam = key;
        slide->HandleKeyDown(&event);
    }
    int32_t StoredLevel() { return CUserPrefs(&Store()).GetClueCentralLevel(); }

    CluePane *pane_ = nullptr;
};

TEST_F(GrossCluesTest, FlagsShowTheSolvedAndTheChosenMysteries) {
    GrossClues *slide = OpenSlide("CACAAAAAAAAAAA", 5);
    // Letter i gives bit i: C at places 0 and 2 makes 1 + 4 = 5.
    EXPECT_EQ(slide->GetSolvedMask(), 0b101u);
    // Sprite 0 stands for a bare flag, neither solved nor chosen.
    std::vector<int32_t> expected(GrossClues::kMysteries, 0);
    expected[0] = Solved(0);
    expected[2] = Solved(2);
    expected[5] = Chosen(5);
    EXPECT_EQ(Flags(slide), expected);
    for (int32_t i = 0; i < GrossClues::kMysteries; ++i) {
        EXPECT_EQ(slide->GetFlag(i)->GetPosition(),
                  slide->GetPosition() + GrossClues::kFlagPositions[static_cast<size_t>(i)]);
    }

    // A press on a bare flag chooses its mystery; a solved one can be chosen again.
    PressAt(slide, FlagPoint(slide, 9));
    EXPECT_EQ(slide->GetLevel(), 9);
    // Choosing 9 must also clear 5, which was chosen but not solved.
    expected[5] = 0;
    expected[9] = Chosen(9);
    EXPECT_EQ(Flags(slide), expected);
    PressAt(slide, FlagPoint(slide, 2));
    EXPECT_EQ(slide->GetLevel(), 2);
    // Solved wins over chosen: the level moves to 2 but its flag keeps the solved picture, while
    // flag 9 goes bare again.
    EXPECT_EQ(slide->GetFlag(2)->GetSpriteID(), Solved(2));
    EXPECT_EQ(slide->GetFlag(9)->GetSpriteID(), 0);
}

TEST_F(GrossCluesTest, TheLastMysteryWaitsForTheOtherThirteen) {
    // One of 0 to 12 unsolved: flag, bar and keys all stop at 12.
    GrossClues *slide = OpenSlide("CCCCCCCCCCCCAA", 11);
    PressAt(slide, FlagPoint(slide, 13));
    EXPECT_EQ(slide->GetLevel(), 12);
    slide->SetLevel(13, 1, 0);
    EXPECT_EQ(slide->GetLevel(), 12);
    // The level already stands at 12, so a step to the right would reach 13 if the keys went round
    // the limit.
    Key(slide, platform::VK_RIGHT);
    EXPECT_EQ(slide->GetLevel(), 12);
    EXPECT_EQ(slide->GetFlag(13)->GetSpriteID(), 0) << "never its chosen picture";
    EXPECT_EQ(slide->GetFlag(12)->GetSpriteID(), Chosen(12));
    // The lower end is held too: a negative level becomes 0.
    slide->SetLevel(-4, 1, 0);
    EXPECT_EQ(slide->GetLevel(), 0);
    // The first slide goes before the next one is opened with the same holder.
    delete slide;

    // All thirteen solved (mask 8191): 13 can be chosen and shows 700096.
    slide = OpenSlide("CCCCCCCCCCCCCA", 3);
    EXPECT_EQ(slide->GetSolvedMask(), GrossClues::kAllButLastSolved);
    PressAt(slide, FlagPoint(slide, 13));
    EXPECT_EQ(slide->GetLevel(), 13);
    EXPECT_EQ(slide->GetFlag(13)->GetSpriteID(), 700096);
    // Even with the last mystery open, the top is 13, the highest index of fourteen.
    slide->SetLevel(40, 1, 0);
    EXPECT_EQ(slide->GetLevel(), 13);
}

// The constructor takes the stored level as it is, so 25 can be read back from a map that ends at
// 13. The limit is applied when the level is next set, here by a key press. In the third case
// mystery 13 is solved as well, giving mask 16383 instead of 8191, so the test for the other
// thirteen must leave bit 13 out.
TEST_F(GrossCluesTest, AStoredLevelBeyondTheMapIsBroughtBackTheFirstTimeItIsSet) {
    const struct {
        const char *states;
        int16_t expected;
    } cases[] = {{"AAAAAAAAAAAAAA", 12}, {"CCCCCCCCCCCCCA", 13}, {"CCCCCCCCCCCCCC", 13}};
    for (const auto &c : cases) {
        GrossClues *slide = OpenSlide(c.states, 25);
        EXPECT_EQ(slide->GetLevel(), 25);
        Key(slide, platform::VK_RIGHT);
        EXPECT_EQ(slide->GetLevel(), c.expected) << c.states;
        delete slide;
    }
}

TEST_F(GrossCluesTest, OnlyAnAcceptedChangeIsStored) {
    // Cancel stores nothing.
    GrossClues *slide = OpenSlide("AAAAAAAAAAAAAA", 4);
    slide->SetLevel(7, 1, 0);
    slide->HandleCommand(kGrowSlideUnchanged, nullptr);
    // The holder is looked at after the queue has run, because the slide is not expected to be
    // gone while its command is still being handled.
    RunPostedCallbacks();
    EXPECT_EQ(pane_->GetSlideHolder().Get(), nullptr);
    EXPECT_EQ(StoredLevel(), 4);

    // OK on the level it opened with stores nothing either.
    slide = OpenSlide("AAAAAAAAAAAAAA", 4);
    slide->SetLevel(7, 1, 0);
    // Going to 7 and back to 4 shows that the comparison is with the opening level, not with
    // whether the level was ever moved.
    slide->SetLevel(4, 1, 0);
    CUserPrefs(&Store()).SetClueCentralLevel(9); // would be overwritten by a store
    slide->HandleCommand(kGrowSlideChanged, nullptr);
    RunPostedCallbacks();
    EXPECT_EQ(StoredLevel(), 9);

    // OK on another mystery stores it.
    slide = OpenSlide("AAAAAAAAAAAAAA", 4);
    slide->SetLevel(7, 1, 0);
    slide->HandleCommand(kGrowSlideChanged, nullptr);
    RunPostedCallbacks();
    EXPECT_EQ(StoredLevel(), 7);
}

// The whole path through the pane: its grow command opens the slide into the holder, OK closes the
// slide, and the pane then builds the chosen mystery and the preferences keep its number.
TEST_F(GrossCluesTest, ThePaneOpensTheMapAndChangesTheMysteryOnOK) {
    SetText(kLogSection, kStateLogKey, "AAAAAAAAAAAAAA");
    pane_->HandleCommand(CluePane::kGrowSlide, nullptr);
    // The cast gives null for an empty holder as well as for another kind of slide, so the one
    // assertion below covers both.
    auto *slide = dynamic_cast<GrossClues *>(pane_->GetSlideHolder().Get());
    ASSERT_NE(slide, nullptr);
    // The idle timer stands still while the slide is open.
    EXPECT_FALSE(pane_->GetIdleTimer()->IsRunning());
    slide->SetLevel(6, 1, 0);
    slide->HandleCommand(kGrowSlideChanged, nullptr);
    RunPostedCallbacks();
    EXPECT_EQ(pane_->GetSlideHolder().Get(), nullptr);
    ASSERT_NE(pane_->GetMystery(), nullptr);
    EXPECT_EQ(pane_->GetMystery()->GetNumber(), 6);
    EXPECT_EQ(StoredLevel(), 6);
}

} // namespace
