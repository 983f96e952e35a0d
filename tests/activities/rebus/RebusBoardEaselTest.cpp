// The rebus board with the art easel open: the boxes take no part while it is open, and the
// current box comes back as it was when it closes.

#include "activities/rebus/board/RebusBoard.h"
#include "activities/rebus/easel/ArtistEasle.h"
#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/media/MediaCell.h"
#include "activities/rebus/words/WordBox.h"
#include "tests/activities/rebus/EaselScene.h"

#include <gtest/gtest.h>

namespace {

// The fixture adds to the easel scene the sprites of the word boxes and their media strips, and
// owns the board under test. The test looks at the board and also at the pane's regions, as a box
// at rest must give up its text cursor too.
class RebusBoardEaselTest : public easeltest::ArtEaselScene {
protected:
    void SetUp() override {
        ArtEaselScene::SetUp();
        Put(WordBox::kInactiveFrame, 100, 22, 40);
        Put(WordBox::kActiveFrame, 100, 22, 41);
        Put(WordBox::kSolvedFrame, 100, 22, 42);
        Put(MediaBlock::kFrameSprite, 76, 70, 62);
        Put(MediaCell::kCaptionSprite, 70, 18, 44);
    }
    void TearDown() override {
        // The board was built on the scene's layer and pane, so it goes before the base class
        // takes the scene down.
        board_.reset();
        ArtEaselScene::TearDown();
    }

    // The enabled flag of the region over the rectangle; -1 without one.
    int32_t RegionEnabled(const XRect &rect) const {
        // Compares whole rectangles, so only a region of exactly the box's hot area counts. The -1
        // keeps a missing region apart from a disabled one, which gives 0.
        for (int32_t i = 0; i < regions_->GetRegionCount(); ++i) {
            if (regions_->GetRegion(i).fRect == rect) {
                return regions_->GetRegion(i).fEnabled;
            }
        }
        return -1;
    }

    std::unique_ptr<RebusBoard> board_;
};

TEST_F(RebusBoardEaselTest, BoxesRestWhileTheEaselIsOpen) {
    board_ = std::make_unique<RebusBoard>(layer_, kRebusPlayMode, pane_);
    RebusBoard &board = *board_;
    board.StartNewBoard();
    // Box 2 rather than the first, so that a focus falling back to box 0 on closing would be
    // noticed.
    board.FocusBoxAt(2);
    WordBox *current = board.GetBoxAt(2);
    ASSERT_TRUE(current->GetMediaBlock()->IsVisible());

    XRect hot;
    // Taken while the box is active; the same rectangle then finds its region during and after the
    // easel.
    ASSERT_TRUE(current->GetHotRect(hot));
    EXPECT_EQ(RegionEnabled(hot), 1);

    board.OpenEasel();
    ASSERT_NE(board.GetEasel(), nullptr);
    EXPECT_TRUE(board.IsEaselOpen());
    for (int32_t i = 0; i < board.GetBoxCount(); ++i) {
        EXPECT_FALSE(board.GetBoxAt(i)->IsActive()) << "box " << i;
    }
    EXPECT_TRUE(current->GetMediaBlock()->IsVisible()) << "the strip stays, its cells at rest";
    EXPECT_EQ(board.GetCurrentBox(), current);
    EXPECT_EQ(RegionEnabled(hot), 0) << "no text cursor over the box";

    board.CloseEasel(nullptr);
    EXPECT_EQ(board.GetEasel(), nullptr);
    for (int32_t i = 0; i < board.GetBoxCount(); ++i) {
        EXPECT_TRUE(board.GetBoxAt(i)->IsActive()) << "box " << i;
    }
    EXPECT_EQ(board.GetCurrentBox(), current) << "the focus stays";
    EXPECT_TRUE(current->GetMediaBlock()->IsVisible());
    EXPECT_EQ(RegionEnabled(hot), 1);
    // Closing wakes all the boxes, but only the current one may show its strip.
    EXPECT_FALSE(board.GetBoxAt(3)->GetMediaBlock()->IsVisible());
}

} // namespace
