/*
 * Checks how a CCursorRegionSet chooses the cursor over a layer pane from its ordered rectangles,
 * its active state, the wait cursor and a running tracker. The fixture builds the set on the
 * scene's pane; a test lists regions, then either hands UpdateCursorAt a pane point or places the
 * host's mouse, and reads the outcome through Shown. Region order and the current cursor carry
 * over from step to step, so the calls within a test cannot be reordered freely.
 */
#include "framework/display/CCursorRegionSet.h"

#include "framework/core/XException.h"
#include "framework/display/XTracker.h"
#include "tests/framework/display/LayerTestSupport.h"

#include <memory>
#include <tuple>

namespace {

using namespace layertest;

XEvent At(XPoint inPane) {
    XEvent event;
    event.SetWhere(inPane);
    return event;
}

class CCursorRegionSetTest : public LayerScene {
protected:
    void SetUp() override {
        LayerScene::SetUp();
        // In these tests index n stands for cursor 1101 + n, so 1 gives 1102 and 12 gives 1113; 0
        // and 9 give the cross and the I-beam instead.
        for (uint32_t id = 1102; id <= 1113; ++id) {
            host_.AddProgramCursor(id);
        }
        // A known starting cursor, which the wait cursor test expects to get back.
        SetCursorById(XCursorID(kArrowCursor));
        set_ = std::make_unique<CCursorRegionSet>(pane_);
    }
    void TearDown() override {
        // The set must go first, because LayerScene::TearDown deletes the pane it was built on.
        set_.reset();
        LayerScene::TearDown();
    }
    // The mouse over a point of the layer pane, in the window's coordinates.
    void MouseAt(XPoint inPane) {
        host_.SetMousePosition(inPane.x + kPaneAt.x, inPane.y + kPaneAt.y);
    }
    // Also checks that the host and the framework agree on the cursor, so an expectation on the
    // result covers both.
    uint32_t Shown() const {
        EXPECT_EQ(host_.GetCursor(), GetCurrentCursor());
        return GetCurrentCursor();
    }

    std::unique_ptr<CCursorRegionSet> set_;
};

TEST_F(CCursorRegionSetTest, TheFirstRegionHoldingTheMouseDecidesAndOutsideShowsTheArrow) {
    ASSERT_EQ(GetCursorRegionSet(), set_.get());
    set_->UpdateCursorAt(At({10, 10}), 0);
    EXPECT_EQ(Shown(), kArrowCursor);

    const XRect first(0, 0, 40, 40);
    const XRect second(20, 20, 60, 60);
    // The flags after the rectangle are update and atFront. With both 0 the cursor waits for
    // UpdateCursorAt and the regions keep the order they were added in.
    set_->AddRegion(1, first, 0, 0);
    set_->AddRegion(9, second, 0, 0);
    const std::tuple<XPoint, uint32_t> cases[] = {
        {{10, 10}, 1102},         {{30, 30}, 1102},         // the lower index wins the overlap
        {{39, 39}, 1102},         {{40, 39}, kIBeamCursor}, // right and bottom edges are outside
        {{50, 50}, kIBeamCursor}, {{70, 70}, kArrowCursor}, {{-1, 5}, kArrowCursor},
    };
    for (const auto &[point, id] : cases) {
        set_->UpdateCursorAt(At(point), 0);
        EXPECT_EQ(Shown(), id) << point.x << ", " << point.y;
    }

    // Registered again: only the cursor changes, or with atFront the place as well.
    set_->AddRegion(0, second, 0, 0);
    EXPECT_EQ(set_->GetRegionCount(), 2);
    EXPECT_EQ(set_->GetRegion(1).fCursorIndex, 0);
    set_->AddRegion(0, second, 0, 1);
    EXPECT_EQ(set_->GetRegionCount(), 2);
    EXPECT_EQ(set_->GetRegion(0).fRect, second);
    // Both rectangles hold (30, 30), but the second now leads, so its index 0 wins over 1102.
    set_->UpdateCursorAt(At({30, 30}), 0);
    EXPECT_EQ(Shown(), kCrossCursor);

    // A disabled region shows the arrow, even over an enabled one beneath it.
    set_->EnableRegion(second, 0, 0);
    set_->UpdateCursorAt(At({30, 30}), 0);
    EXPECT_EQ(Shown(), kArrowCursor);
    set_->UpdateCursorAt(At({10, 10}), 0);
    EXPECT_EQ(Shown(), 1102u);
    set_->EnableRegion(second, 1, 0);

    // Unknown rectangles change nothing; a removed one gives way to the next.
    set_->RemoveRegion({1, 2, 3, 4}, 0);
    set_->EnableRegion({1, 2, 3, 4}, 0, 0);
    EXPECT_EQ(set_->GetRegionCount(), 2);
    MouseAt({30, 30});
    set_->RemoveRegion(second, 1); // update: at the mouse now
    EXPECT_EQ(Shown(), 1102u);
    // Without atFront the 0 to 40 rectangle, which also holds (30, 30), would still decide and
    // show 1102.
    set_->AddRegion(12, {25, 25, 35, 35}, 1, 1);
    EXPECT_EQ(Shown(), 1113u);
}

TEST_F(CCursorRegionSetTest, LeavesTheWaitCursorAndARunningTrackerAlone) {
    set_->AddRegion(3, {0, 0, 40, 40}, 0, 0);
    {
        XCursorSaver wait{XCursorID(kWaitCursor)};
        set_->UpdateCursorAt(At({10, 10}), 1);
        EXPECT_EQ(Shown(), kWaitCursor);
        set_->UpdateCursorAt(At({70, 70}), 0);
        EXPECT_EQ(Shown(), kWaitCursor);
    }
    // The saver restores the arrow. The update at (10, 10) was dropped, not postponed, or 1104
    // would show here.
    EXPECT_EQ(Shown(), kArrowCursor);

    auto tracker = std::make_unique<XTracker>(pane_);
    set_->UpdateCursorAt(At({10, 10}), 0);
    EXPECT_EQ(Shown(), kArrowCursor);
    // A flag of 1 gets past the tracker where 0 did not, though neither displaced the wait cursor
    // above.
    set_->UpdateCursorAt(At({10, 10}), 1);
    EXPECT_EQ(Shown(), 1104u);
    tracker.reset();
    set_->UpdateCursorAt(At({70, 70}), 0);
    EXPECT_EQ(Shown(), kArrowCursor);
}

TEST_F(CCursorRegionSetTest, ActivityShownIndexAndTheSetsEndSetTheCursor) {
    set_->AddRegion(2, {0, 0, 40, 40}, 0, 0);
    MouseAt({10, 10});
    set_->UpdateCursor(0);
    EXPECT_EQ(Shown(), 1103u);
    set_->SetActive(0);
    EXPECT_EQ(Shown(), kArrowCursor);
    set_->UpdateCursorAt(At({10, 10}), 1);
    EXPECT_EQ(Shown(), kArrowCursor);
    // Activation looks at the mouse again, still at (10, 10), without a separate update call.
    set_->SetActive(1);
    EXPECT_EQ(Shown(), 1103u);

    set_->ShowCursorIndex(7);
    EXPECT_EQ(Shown(), 1108u);
    EXPECT_EQ(CCursorRegionSet::CursorIdAt(0), 32515u);
    EXPECT_EQ(CCursorRegionSet::CursorIdAt(9), 32513u);

    set_.reset();
    EXPECT_EQ(GetCursorRegionSet(), nullptr);
    EXPECT_EQ(Shown(), kArrowCursor);
}

TEST_F(CCursorRegionSetTest, RefusesCursorIndexesOutsideTheTable) {
    for (int16_t index : {-1, 13, 200}) {
        EXPECT_THROW(set_->AddRegion(index, {0, 0, 10, 10}, 1, 0), XRangeException) << index;
        EXPECT_THROW(set_->ShowCursorIndex(index), XRangeException) << index;
    }
    // Valid indexes run from 0 to 12. A refused region must leave nothing behind: (5, 5) lies
    // inside the rejected rectangle, so a stored entry would show up in the count.
    EXPECT_EQ(set_->GetRegionCount(), 0);
    set_->UpdateCursorAt(At({5, 5}), 0);
    EXPECT_EQ(Shown(), kArrowCursor);
}

} // namespace
