/*
 * Plays the save dialog's drags between three places: the thumbnail of the work being saved, the
 * table and the trash can. A drop in the can adds the work to its list and posts a command to the
 * dialog, which arrives only when the posted callbacks run. Dragging from the can takes out the
 * work trashed last; an empty cell may keep it, while a refused drop glides it back. The can's
 * frame follows along: 0 for empty, 1 for empty with a drag over it, 2 for holding something.
 */
#include "activities/services/files/CTrashCan.h"

#include "activities/services/files/CSaveThumbnail.h"
#include "activities/services/files/CTrashTracker.h"
#include "framework/core/XPostedCallback.h"
#include "tests/activities/services/FileDialogScene.h"

namespace {

using namespace filedialogtest;

// The work being saved, the table and the trash can, as the save dialog lays them out.
class CTrashCanTest : public FileDialogScene {
protected:
    void SetUp() override {
        FileDialogScene::SetUp();
        // Written before the table is built so that it is loaded. Its colour 91 differs from the
        // 95 of the work being saved, which tells the two pictures apart.
        PutWork("a.air", {0, 0}, "A", 91);
        MakeTable();
        work_.thumbnail = pixeltest::FilledMap(64, 64, 95);
        work_.title = "mine";
        work_.author = "Kim";
        work_.position = XPoint(-1, -1);
        thumbnail_ = new CSaveThumbnail(work_, layers_.animation, 0);
        thumbnail_->MoveTo(kThumbnailAt);
        thumbnail_->Invalidate(true);
        can_ = new CTrashCan(layers_.animation, &dialog_, kTrashSpriteId, 0, 0);
        can_->MoveTo(kCanAt);
        can_->SetOrder(0x7FFFFC18);
        can_->Invalidate(true);
    }

    XPoint CanCentre() const { return kCanAt + XPoint(20, 20); }
    XPoint ThumbnailCentre() const { return kThumbnailAt + XPoint(32, 32); }
    std::vector<std::string> Posted() {
        // Commands sent directly during a drag are discarded here, so the result shows only what
        // had been posted.
        dialog_.commands.clear();
        RunPostedCallbacks();
        return dialog_.commands;
    }

    const XPoint kThumbnailAt{340, 20};
    SFileInfo work_;
    CSaveThumbnail *thumbnail_ = nullptr;
    CTrashCan *can_ = nullptr;
};

TEST_F(CTrashCanTest, TheWorksThumbnailDroppedInTheCanLeavesAGreyPlace) {
    const uint8_t grey = IndexOf(XRGBColor(197, 197, 197));
    EXPECT_EQ(ScreenAt(ThumbnailCentre()), 95);

    // A click's drag that nothing takes leaves the thumbnail free; the second press of a double
    // click starts nothing.
    Down(ThumbnailCentre());
    // Released over its own place, the drag finds no taker, and the thumbnail can be dragged
    // again.
    Up(ThumbnailCentre());
    EXPECT_FALSE(thumbnail_->IsPlaced());
    Down(ThumbnailCentre(), 2);
    EXPECT_EQ(CurrentDrag(), nullptr);
    EXPECT_EQ(ScreenAt(ThumbnailCentre()), 95);

    Down(ThumbnailCentre());
    EXPECT_TRUE(thumbnail_->IsDragging());
    // The picture is 64 pixels wide, so a shift of 70 uncovers its place completely.
    Move(ThumbnailCentre() + XPoint(70, 2)); // the picture moves off the place: grey beneath
    EXPECT_EQ(ScreenAt(kThumbnailAt + XPoint(1, 1)), grey);
    Move(CanCentre());
    EXPECT_EQ(can_->GetFrame(), 1); // empty, with a drag over it
    Up(CanCentre());

    // A drop that is taken makes the thumbnail placed, which is what blocks the further drag tried
    // at the end.
    EXPECT_TRUE(thumbnail_->IsPlaced());
    EXPECT_FALSE(thumbnail_->IsDragging());
    EXPECT_EQ(ScreenAt(ThumbnailCentre()), grey);
    EXPECT_EQ(ScreenAt(kThumbnailAt), 0); // the black frame
    EXPECT_EQ(can_->GetFrame(), 2);
    EXPECT_EQ(ScreenAt(CanCentre()), 72);
    ASSERT_EQ(can_->GetTrashedFiles().size(), 1u);
    EXPECT_TRUE(can_->GetTrashedFiles()[0].info.IsSameWork(work_));
    EXPECT_TRUE(can_->GetTrashedFiles()[0].info.LooksAlike(work_));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"DgTs"}));

    // Placed, it cannot be dragged again.
    Down(ThumbnailCentre());
    EXPECT_EQ(CurrentDrag(), nullptr);
}

TEST_F(CTrashCanTest, ATrashedWorkDraggedToAnEmptyCellLeavesTheCan) {
    Drag(CellCentre({0, 0}), CanCentre());
    EXPECT_FALSE(table_->HasThumbnail({0, 0}));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"DgTs"}));
    ASSERT_FALSE(can_->IsEmpty());
    // Copied, because the can's list is empty by the time the work is compared.
    const SFileInfo trashed = can_->GetTrashedFiles().back().info;
    EXPECT_EQ(trashed.title, "A");

    dialog_.commands.clear();
    Drag(CanCentre(), CellCentre({3, 2}));
    EXPECT_TRUE(can_->IsEmpty());
    EXPECT_EQ(can_->GetFrame(), 0);
    EXPECT_TRUE(table_->GetItem({3, 2}).IsSameWork(trashed));
    EXPECT_EQ(table_->GetFirstSelectedCell(), XPoint(3, 2));
    EXPECT_EQ(dialog_.Count("DpTn"), 1);
    EXPECT_EQ(dialog_.Count("DrTn"), 0); // the table was not the source
    EXPECT_TRUE(Posted().empty());
}

TEST_F(CTrashCanTest, ATrashedWorkDroppedBackOnTheCanGlidesIntoIt) {
    Drag(ThumbnailCentre(), CanCentre());
    // The first drag may have recorded frames too; only those of the glide are wanted.
    recorder_->frames.clear();
    Down(CanCentre());
    ASSERT_NE(CurrentDrag(), nullptr);
    // The picture hangs centred under the pointer, half of 64 to each side, wherever the can was
    // pressed.
    EXPECT_EQ(CurrentDrag()->GetImages().front()->GetPosition(), CanCentre() - XPoint(32, 32));
    Move(CanCentre() + XPoint(40, -60));
    Move(CanCentre() + XPoint(3, 2)); // over the can, which refuses its own drag
    // The frame stays 0 rather than 1, as the can does not light up for a drag it refuses.
    EXPECT_EQ(can_->GetFrame(), 0);
    const XPoint start = CanCentre() + XPoint(3, 2) - XPoint(32, 32);
    // Taken before the release, because the whole glide runs inside that call and moves the clock
    // on.
    const uint32_t t0 = host_.Now();
    Up(CanCentre() + XPoint(3, 2));

    ASSERT_EQ(can_->GetTrashedFiles().size(), 1u);
    EXPECT_EQ(can_->GetFrame(), 2);
    const auto &frames = recorder_->frames;
    // Without a minimum number of frames, the loop below could pass having checked almost nothing.
    ASSERT_GE(frames.size(), 10u);
    EXPECT_EQ(frames.front().time, t0);
    EXPECT_EQ(frames.front().at, start);
    EXPECT_EQ(frames.back().at, kCanAt);
    for (const auto &frame : frames) {
        EXPECT_EQ(frame.at, CTrashTracker::GlidePoint(start, kCanAt, frame.time - t0))
            << "at " << frame.time - t0 << " ms";
    }
    EXPECT_GE(host_.Now() - t0, XDragTracker::kZoomBackMs);
    // Halfway through the glide the picture has come half the way, cut toward zero.
    EXPECT_EQ(CTrashTracker::GlidePoint({300, 180}, {330, 200}, 0), XPoint(300, 180));
    // The glide lasts 333 ms. At 166 ms, 30 * 166 / 333 is 14.95 and 20 * 166 / 333 is 9.97, cut
    // to 14 and 9.
    EXPECT_EQ(CTrashTracker::GlidePoint({300, 180}, {330, 200}, 166), XPoint(314, 189));
    EXPECT_EQ(CTrashTracker::GlidePoint({300, 180}, {330, 200}, 333), XPoint(330, 200));
    // Going the other way the offsets are -14.95 and -9.97, which become -14 and -9; rounding down
    // would give (345, 210) instead.
    EXPECT_EQ(CTrashTracker::GlidePoint({360, 220}, {330, 200}, 166), XPoint(346, 211));
}

TEST_F(CTrashCanTest, WithTwoWorksInTheCanOneDraggedOutShowsTheEmptyFrameOnlyWhileDragged) {
    Drag(ThumbnailCentre(), CanCentre());
    Drag(CellCentre({0, 0}), CanCentre());
    ASSERT_EQ(can_->GetTrashedFiles().size(), 2u);
    EXPECT_EQ(can_->GetTrashedFiles().back().info.title, "A"); // the last trashed goes first

    Down(CanCentre());
    // The can looks empty during the drag although "mine" is still inside, and it returns to frame
    // 2 after the drop.
    EXPECT_EQ(can_->GetFrame(), 0);
    Move(CellCentre({1, 1}));
    EXPECT_EQ(can_->GetFrame(), 0);
    Up(CellCentre({1, 1}));
    EXPECT_EQ(can_->GetFrame(), 2);
    ASSERT_EQ(can_->GetTrashedFiles().size(), 1u);
    EXPECT_EQ(can_->GetTrashedFiles().back().info.title, "mine");
    EXPECT_EQ(table_->GetItem({1, 1}).title, "A");
}

TEST_F(CTrashCanTest, TakesOnlyThumbnailDrags) {
    // No source and no flavor yet. The second check adds the right flavor, showing that the flavor
    // alone is not enough without a source to name the entry.
    XDragData bare(nullptr, XEvent());
    EXPECT_EQ(can_->AcceptsDrag(bare), 0);
    const int32_t index = 0;
    bare.AddFlavor(kThumbnailFlavor, &index, 4); // a flavor whose source can name no entry
    EXPECT_EQ(can_->AcceptsDrag(bare), 0);
}

} // namespace
