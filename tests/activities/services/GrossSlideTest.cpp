/*
 * Opens level-picking slides in a runner scene, drives them with keys, clicks and drags, and
 * checks that the bar, selector, topic list and title agree on the level. SetUp registers flat or
 * striped pictures, so the colour of one pixel tells which band or column is on screen. Open
 * builds a slide that enters itself in holder_. OK, Enter and Escape only post a command, so a
 * test calls Posted to let it reach the pane; the slide is deleted by then and its pointer must
 * not be used again. SpyManager catches the level handed over on acceptance.
 */
#include "activities/services/slides/GrossSlide.h"

#include "activities/services/pieces/BlockAnimation.h"
#include "activities/services/problems/CProblemGenerator.h"
#include "activities/services/problems/CProblemManager.h"
#include "activities/services/slides/GrossSelector.h"
#include "activities/services/slides/GrossSlideBar.h"
#include "activities/services/slides/GrowSlideTopics.h"
#include "activities/services/slides/SlideHolder.h"
#include "activities/services/slides/TopicsTitle.h"
#include "framework/core/CUserPrefs.h"
#include "tests/activities/services/RunnerScene.h"
#include "tests/activities/services/TestSlideLayouts.h"
#include "tests/support/CurrentLayer.h"
#include "text/CTextSpriteButton.h"

#include <memory>
#include <vector>

namespace {

using namespace runnertest;
using slidetest::kHighRows;
using slidetest::kOnTheFace;
using slidetest::kPlain;

constexpr int16_t kLevels = 14;
// Ten pixels right of and below the OK button's corner in the kHighRows layout, (375, 400). The
// kOnTheFace buttons stand elsewhere, so this point does not serve that layout.
const XPoint kOK(375 + 10, 400 + 10);

// Fills the generator slot the manager's constructor takes; these tests look only at the levels
// set, not at problems.
class NoProblems : public CProblemGenerator {
public:
    std::unique_ptr<CProblem> NewProblem() override { return nullptr; }
};

// A problem activity of 12 levels, stored as the Rebus stores its level.
constexpr ProblemActivity kTwelveLevels{.storeIndex = CUserPrefs::kRebus,
                                        .levelCount = 12,
                                        .levelKey = CUserPrefs::kRebusLevelKey,
                                        .firstList = 500000};

// Records the levels the slide sets.
class SpyManager : public CProblemManager {
public:
    SpyManager() : CProblemManager(kTwelveLevels, std::make_unique<NoProblems>()) {}
    // Records without calling the base, so nothing is stored or limited to the 12 levels above:
    // index 13, the last of the slide's 14 levels, arrives here unchanged.
    void SetLevel(int16_t level) override { levels.push_back(level); }
    std::vector<int16_t> levels;
};

class GrossSlideTest : public RunnerScene {
protected:
    void SetUp() override {
        RunnerScene::SetUp();
        // Both layouts find their pictures at fixed offsets from the dialog's id: the face at +0,
        // six 20 x 20 pieces in colours 81 to 86 at +1 to +6, and a 16 x 16 one at +7.
        for (int32_t id : {kHighRows.dialogId, kOnTheFace.dialogId}) {
            PutStrip(id, 1, kScreenWidth, kScreenHeight, kFaceColour);
            for (int32_t i = 1; i <= 6; ++i) {
                PutStrip(id + i, 1, 20, 20, static_cast<uint8_t>(80 + i));
            }
            PutStrip(id + 7, 1, 16, 16, 90);
        }
        // The bar is wider than its 14 cells.
        PutStrip(500346, 1, 20 * GrossSlideBar::kCellWidth, 10, 100);
        // This one is exactly 14 cells wide, so only the 20-cell strip has room for a press beyond
        // the last level.
        PutStrip(700069, 1, 14 * GrossSlideBar::kCellWidth, 10, 100);
        PutImage(500349, 540, 140, [](int32_t, int32_t) { return 110; });
        PutImage(500348, 540, 140, [](int32_t, int32_t) { return 111; });
        for (int32_t strip : {500347, 700102}) {
            // One band of 20 rows for each level, coloured 120 + level: row 125 of the picture
            // lies in band 6 and has colour 126.
            PutImage(strip, 312, 20 * kLevels, [](int32_t, int32_t y) { return 120 + y / 20; });
        }
    }
    void TearDown() override {
        // A slide closed in the test may still have its command pending, so that runs first. The
        // holder then names only a slide still open, or null, which delete accepts. Both steps
        // come before the scene goes, because the slide was built on its layer.
        RunPostedCallbacks();
        delete holder_.Get();
        RunnerScene::TearDown();
    }

    // The caller gets a pointer but does not own the slide: closing it or TearDown deletes it,
    // unless the test does so itself. Damage is flushed so that pixels can be read at once, and
    // the commands are cleared so that Posted returns only what came after the opening.
    GrossSlide *Open(const GrossSlideLayout &layout = kHighRows, CProblemManager *manager = nullptr,
                     int16_t level = 0) {
        auto *slide = new GrossSlide(testsupport::CurrentLayer(), layout, kLevels, manager,
                                     layout.dialogId == kHighRows.dialogId, level, &holder_);
        pane_->FlushDamage();
        textPane_->commands.clear();
        return slide;
    }
    // Lets the posted commands run; what reached the pane.
    std::vector<int32_t> Posted() {
        RunPostedCallbacks();
        return textPane_->commands;
    }
    // Goes through the holder, so it needs an open slide; after a close the holder gives null.
    XRect SelectorRect() { return holder_.Get()->GetBar()->GetSelector()->GetBoundsRect(); }
    XPoint SelectorCentre() {
        const XRect r = SelectorRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Each slide from Open is given this holder's address. It names the newest one, which is the
    // one TearDown deletes.
    SlideHolder holder_;
};

TEST_F(GrossSlideTest, OKWithoutAMovePostsUnchangedAndLeavesTheManagerAlone) {
    SpyManager manager;
    GrossSlide *slide = Open(kHighRows, &manager);
    EXPECT_EQ(holder_.Get(), slide);
    EXPECT_FALSE(AdultSwitchAllowed());
    EXPECT_EQ(slide->GetOKButton()->GetBoundsRect().TopLeft(), XPoint(375, 400));
    EXPECT_EQ(slide->GetCancelButton()->GetBoundsRect().TopLeft(), XPoint(473, 400));
    // The selector's frame reaches 3 pixels beyond the cell it surrounds, hence the -3 in both
    // directions here and in the later tests.
    EXPECT_EQ(SelectorRect().TopLeft(), kHighRows.barPosition + XPoint(-3, -3));

    Click(kOK);
    EXPECT_EQ(Posted(), std::vector<int32_t>{kGrowSlideUnchanged});
    EXPECT_TRUE(manager.levels.empty());
    EXPECT_EQ(holder_.Get(), nullptr); // closed and deleted
    EXPECT_TRUE(AdultSwitchAllowed());
}

TEST_F(GrossSlideTest, ArrowKeysStopAtTheEndsAndEnterSetsTheNewLevel) {
    SpyManager manager;
    GrossSlide *slide = Open(kHighRows, &manager);
    Key(platform::VK_LEFT);
    EXPECT_EQ(slide->GetLevel(), 0);
    // Down and Right each go one level up, Left and Up one level down. From 0 the two keys give 2,
    // and the selector moves two 13-pixel cells: -3 + 26 = 23 from the bar's left edge.
    Key(platform::VK_DOWN);
    Key(platform::VK_RIGHT);
    EXPECT_EQ(slide->GetLevel(), 2);
    EXPECT_EQ(slide->GetTopics()->GetSelected(), 2);
    EXPECT_EQ(slide->GetTitle()->GetLevel(), 2);
    EXPECT_EQ(SelectorRect().TopLeft(), kHighRows.barPosition + XPoint(-3 + 2 * 13, -3));
    // Twenty steps from level 2 would reach 22; the level has to stop at 13, without wrapping
    // round.
    for (int i = 0; i < 20; ++i) {
        Key(platform::VK_RIGHT);
    }
    EXPECT_EQ(slide->GetLevel(), kLevels - 1);
    EXPECT_EQ(slide->GetBar()->GetPosition(), kLevels - 1);
    Key(platform::VK_UP);
    Key(platform::VK_RETURN);
    EXPECT_EQ(Posted(), std::vector<int32_t>{kGrowSlideChanged});
    // Exactly one entry: the manager hears nothing while the keys move the level, only the final
    // 12 when Enter accepts it.
    EXPECT_EQ(manager.levels, std::vector<int16_t>{kLevels - 2});
}

TEST_F(GrossSlideTest, EscapeCancelsAChangedLevel) {
    SpyManager manager;
    Open(kHighRows, &manager);
    // The level must really change first, or Escape would give the same result as an OK without a
    // move.
    Key(platform::VK_RIGHT);
    Key(platform::VK_ESCAPE);
    EXPECT_EQ(Posted(), std::vector<int32_t>{kGrowSlideUnchanged});
    EXPECT_TRUE(manager.levels.empty());
}

TEST_F(GrossSlideTest, ADraggedSelectorStaysWithinThreePixelsOfTheBar) {
    GrossSlide *slide = Open();
    const XRect bar = slide->GetBar()->GetBoundsRect();
    // Pressed at its centre, the selector keeps that centre under the pointer, so the pointer
    // positions below can be read as centre positions until a limit holds it back.
    Down(SelectorCentre());
    Move({0, 0});
    EXPECT_EQ(SelectorRect().left, bar.left - 3);
    EXPECT_EQ(SelectorRect().top, bar.top - 3);
    EXPECT_EQ(slide->GetLevel(), 0);
    Move({639, 300});
    EXPECT_EQ(SelectorRect().right, bar.right + 3);
    // The selector may travel over the whole bar, past the cells that have a level; there the
    // level stays at the last one, 13.
    EXPECT_EQ(slide->GetTopics()->GetSelected(), kLevels - 1);
    // Halfway through cell 5 the level follows the centre; the release snaps to the cell.
    Move({bar.left + 5 * 13 + 6, bar.top});
    // The centre is 71 pixels into the bar, and 71 / 13 gives cell 5. After the release the left
    // edge stands at 5 * 13 - 3 = 62, whatever the offset inside the cell was.
    EXPECT_EQ(slide->GetLevel(), 5);
    Up({bar.left + 5 * 13 + 6, bar.top});
    EXPECT_EQ(SelectorRect().TopLeft(), bar.TopLeft() + XPoint(-3 + 5 * 13, -3));
}

TEST_F(GrossSlideTest, APressOnTheBarPicksItsCellClampedToTheLevels) {
    SpyManager manager;
    GrossSlide *slide = Open(kHighRows, &manager);
    const XRect bar = slide->GetBar()->GetBoundsRect();
    // 3 * 13 + 2 = 41 pixels into the bar, and 41 / 13 gives cell 3.
    Click({bar.left + 3 * 13 + 2, bar.top + 5});
    EXPECT_EQ(slide->GetLevel(), 3);
    // On the 20-cell bar this is pixel 258, in cell 19, which is brought back to level 13.
    Click({bar.right - 2, bar.top + 5}); // past the last of the 14 cells
    EXPECT_EQ(slide->GetLevel(), kLevels - 1);
    EXPECT_EQ(slide->GetTopics()->GetSelected(), kLevels - 1);
    Click(kOK);
    EXPECT_EQ(Posted(), std::vector<int32_t>{kGrowSlideChanged});
    EXPECT_EQ(manager.levels, std::vector<int16_t>{kLevels - 1});
}

TEST_F(GrossSlideTest, APressBelowTheSecondColumnsLastRowPicksTheLastLevel) {
    GrossSlide *slide = Open();
    // Rows as the layout says: 11 in the first column from y 7, the last 3 in the second from
    // (270, 11), whatever the first column's top.
    const XPoint list = GrossSlide::kTopicsPosition;
    const GrowSlideTopics *topics = slide->GetTopics();
    EXPECT_EQ(topics->RowAt(list + XPoint(3, 7)), 0);
    EXPECT_EQ(topics->RowAt(list + XPoint(3, 7 + 12 * 10)), 10);
    EXPECT_EQ(topics->RowAt(list + XPoint(270, 10)), -1);
    // Rows are 12 pixels high. The second column starts at y 11, so y 10 is still outside, and its
    // three rows end at 11 + 36 - 1 = 46, the last pixel of row 13.
    EXPECT_EQ(topics->RowAt(list + XPoint(270, 11)), 11);
    EXPECT_EQ(topics->RowAt(list + XPoint(534, 11 + 12 * 3 - 1)), 13);
    // y is 67, and (67 - 11) / 12 = 4 rows down the second column would be row 15; the pick is
    // clamped to 13.
    Click(list + XPoint(275, 7 + 12 * 5));
    EXPECT_EQ(slide->GetLevel(), kLevels - 1);
    Click(list + XPoint(10, 7 + 12 * 4 + 3));
    EXPECT_EQ(slide->GetLevel(), 4);
    EXPECT_EQ(slide->GetBar()->GetPosition(), 4);
}

// Only the plain slide's face is in this archive: it fails while its parts are built, and
// leaves no slide in its holder and the adult switch free.
TEST_F(GrossSlideTest, ASlideThatFailsHalfBuiltIsNotLeftInItsHolder) {
    PutStrip(kPlain.dialogId, 1, kScreenWidth, kScreenHeight, kFaceColour);
    // C++ does not run the destructor of an object whose constructor throws, so clearing the
    // holder and freeing the switch cannot be left to the slide's own destructor.
    EXPECT_ANY_THROW(
        new GrossSlide(testsupport::CurrentLayer(), kPlain, kLevels, nullptr, 0, 0, &holder_));
    EXPECT_EQ(holder_.Get(), nullptr);
    EXPECT_TRUE(AdultSwitchAllowed());
}

TEST_F(GrossSlideTest, ALayoutOnTheFacePlacesTheTitleWithoutABlockAndTheButtonsLower) {
    GrossSlide *slide = Open(kOnTheFace, nullptr, 6);
    EXPECT_EQ(slide->GetLevel(), 6);
    EXPECT_EQ(slide->GetTopics(), nullptr);
    EXPECT_EQ(slide->GetBlock(), nullptr);
    EXPECT_EQ(slide->GetTitle()->GetBoundsRect(), XRect(234, 50, 234 + 312, 70));
    EXPECT_EQ(slide->GetOKButton()->GetBoundsRect().TopLeft(), XPoint(235, 442));
    EXPECT_EQ(slide->GetCancelButton()->GetBoundsRect().TopLeft(), XPoint(325, 442));
    // The title shows the band of level 6.
    EXPECT_EQ(pixeltest::PixelAt(Screen(), 240, 55), 126);
    // With no topic list and no manager, the step to level 5 and its acceptance still have to
    // work.
    Key(platform::VK_LEFT);
    Key(platform::VK_RETURN);
    EXPECT_EQ(Posted(), std::vector<int32_t>{kGrowSlideChanged});
}

// The highlight is drawn where the layout says against its row (the picture shifts, the row
// clips it): a highlight picture striped by column shows which of its columns is on screen.
TEST_F(GrossSlideTest, TheTopicHighlightStandsWhereTheLayoutPutsIt) {
    constexpr int32_t kStriped = 500360;
    PutImage(kStriped, 540, 140, [](int32_t x, int32_t) { return 130 + x % 4; });
    const struct {
        XPoint offset;
        // With offset 0 the list's column 8 shows picture column 8, colour 130; shifted one pixel
        // left it shows column 9, colour 131.
        int32_t pixel;
    } cases[] = {{{0, 0}, 130 + 8 % 4}, {{-1, 0}, 130 + 9 % 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset.x);
        GrossSlideLayout layout = kHighRows;
        layout.topicHighlightImage = kStriped;
        layout.highlightOffset = c.offset;
        GrossSlide *slide = Open(layout);
        // Row 0 carries the highlight only while it is selected, so without this the sampled pixel
        // would prove nothing.
        ASSERT_EQ(slide->GetTopics()->GetSelected(), 0);
        // Column 8 of the list, inside row 0 (which starts at (3, 7)).
        const XPoint at = GrossSlide::kTopicsPosition + XPoint(8, 9);
        EXPECT_EQ(pixeltest::PixelAt(Screen(), at.x, at.y), c.pixel);
        // Each layout needs a fresh slide, so this one goes by hand, and what is still posted runs
        // before the next opens.
        delete slide;
        RunPostedCallbacks();
    }
}

// A slide that goes after a newer one took its holder leaves the newer one named; a holder that
// goes before its slide is not written to when the slide goes.
TEST_F(GrossSlideTest, AHolderNamesTheSlideOpenedInItLast) {
    GrossSlide *first = Open();
    GrossSlide *second = Open();
    EXPECT_EQ(holder_.Get(), second);
    // A slide may clear the holder only if the holder still names it; otherwise this would wipe
    // out the second slide.
    delete first;
    EXPECT_EQ(holder_.Get(), second);

    auto early = std::make_unique<SlideHolder>();
    auto *orphan =
        new GrossSlide(testsupport::CurrentLayer(), kHighRows, kLevels, nullptr, 1, 0, early.get());
    EXPECT_EQ(early->Get(), orphan);
    // The slide was given this holder's address, so the holder's end must break the link before
    // the slide is deleted.
    early.reset();
    delete orphan;
    EXPECT_EQ(holder_.Get(), second);
}

} // namespace
