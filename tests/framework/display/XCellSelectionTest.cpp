/*
 * Drives cell selection in an IntTable with synthetic mouse and key events and compares the
 * selected cells with fixed lists. Mouse events go through the window, so they pass the same route
 * as real clicks, while arrow keys are handed straight to the table. The expected results depend
 * on the order in which cells were selected: the most recent and the earliest cell serve as the
 * two ends from which Shift ranges and arrow moves are worked out. Sorted hides that order where a
 * test cares about the set of cells alone.
 */
#include "framework/display/XCellSelection.h"

#include "framework/display/ZExtendCellTracker.h"
#include "platform/Messages.h"
#include "tests/framework/display/TableTestSupport.h"

#include <algorithm>

namespace {

using namespace tabletest;

enum Modifier { kPlain, kShift, kControl };

class XCellSelectionTest : public LayerScene {
protected:
    // Five columns and three rows of 10 x 10 cells, all in view, at (10, 20) on the layer.
    IntTable *Make(bool multiple = true, XPoint dims = {5, 3}) {
        // Sorted and Arrow read table_, so after a second Make they work on the newer table.
        table_ = new IntTable(layers_.animation, &log_, {10, 20, 60, 50}, {10, 10}, true, multiple);
        table_->SetDimensions(dims, false);
        return table_;
    }

    XEvent Mouse(uint32_t message, XPoint cell, Modifier modifier, int32_t clicks) {
        // Aims at the middle of the cell, then adds the pane's offset because the event is in
        // window coordinates. Cell (1, 0) gives 10 + 5 + 10 = 25 across and 20 + 5 + 0 = 25 down,
        // before kPaneAt is added.
        const XPoint at(10 + 5 + cell.x * 10 + kPaneAt.x, 20 + 5 + cell.y * 10 + kPaneAt.y);
        XEvent event;
        event.message = message;
        event.lParam =
            platform::MakePointParam(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
        event.shiftState = modifier == kShift ? 1 : 0;
        event.controlState = modifier == kControl ? 1 : 0;
        event.clickCount = clicks;
        return event;
    }
    // Press on the first cell, move over the others, release on the last.
    void Drag(std::vector<XPoint> cells, Modifier modifier = kPlain, int32_t clicks = 1) {
        // The click count belongs to the press alone; the moves and the release carry 1. With a
        // single cell the loop is skipped, and press and release fall on the same point.
        window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, cells.front(), modifier, clicks));
        for (size_t i = 1; i < cells.size(); ++i) {
            window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, cells[i], modifier, 1));
        }
        window_.MouseUp(Mouse(platform::WM_LBUTTONUP, cells.back(), modifier, 1));
    }
    void Click(XPoint cell, Modifier modifier = kPlain, int32_t clicks = 1) {
        Drag({cell}, modifier, clicks);
    }
    // The selected cells in reading order.
    std::vector<XPoint> Sorted() {
        std::vector<XPoint> cells = Selected(table_->Cells());
        // Orders by row first and column second, so the expected lists do not depend on the order
        // of the clicks.
        std::sort(cells.begin(), cells.end(), [](const XPoint &a, const XPoint &b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        return cells;
    }
    int Arrow(uint32_t key, bool shift = false) {
        XEvent event = Key(key, shift);
        return table_->HandleKeyDown(&event);
    }

    CommandLog log_;
    IntTable *table_ = nullptr;
};

using Cells = std::vector<XPoint>;

TEST_F(XCellSelectionTest, SingleModeTreatsModifiersAsAPlainClick) {
    Make(false);
    Click({1, 0});
    Click({2, 0}, kControl);
    EXPECT_EQ(Sorted(), (Cells{{2, 0}}));
    Click({4, 1}, kShift);
    EXPECT_EQ(Sorted(), (Cells{{4, 1}}));
    // The row's cells are selected one after another from the left, so in single mode the last
    // one, (4, 2), is what remains although the click was on (0, 2).
    Click({0, 2}, kPlain, 3); // a triple click: each Select clears the others
    EXPECT_EQ(Sorted(), (Cells{{4, 2}}));
}

TEST_F(XCellSelectionTest, ControlTogglesEachCellItEntersOnce) {
    Make();
    Click({0, 0});
    Click({1, 0}, kControl);
    Click({2, 0}, kControl);
    Click({1, 0}, kControl); // deselects it, keeps the others
    EXPECT_EQ(Sorted(), (Cells{{0, 0}, {2, 0}}));

    Drag({{0, 1}, {1, 1}, {2, 1}}, kControl);
    EXPECT_EQ(Sorted(), (Cells{{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    // The release must also end the tracker that the press started.
    EXPECT_EQ(XBaseTracker::GetCurrentTracker(), nullptr);
}

TEST_F(XCellSelectionTest, APlainPressKeepsASelectionItHitsAndADragCarriesOneCell) {
    Make();
    table_->SelectAll(false, true);
    for (int32_t x = 0; x < 5; ++x) {
        table_->Cells().Select({x, 1}, true, true);
    }
    // The order is read before the click because a press that keeps the selection must leave this
    // value alone too.
    const int32_t order = table_->GetOrder();
    Click({3, 1});
    EXPECT_EQ(Sorted().size(), 5u);
    EXPECT_EQ(table_->GetOrder(), order);

    Drag({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(Sorted(), (Cells{{2, 0}}));
    // The press lands on a selected cell and changes nothing, but the move to (2, 2) takes the
    // selection along.
    Drag({{2, 0}, {2, 2}});
    EXPECT_EQ(Sorted(), (Cells{{2, 2}}));
}

TEST_F(XCellSelectionTest, ShiftExtendsFromTheFartherEndInReadingOrder) {
    Make();
    Click({1, 1});
    Click({4, 1}, kControl);
    // Numbering the cells y * 5 + x, the press is at 8 and the two ends are at 6 and 9. The
    // distances are 2 and 1, so 6 becomes the anchor, the range is 6 to 8, and 9 is dropped.
    Click({3, 1}, kShift); // (1, 1) is farther: the anchor
    EXPECT_EQ(Sorted(), (Cells{{1, 1}, {2, 1}, {3, 1}}));

    // Anchor (0, 2), then back to (3, 0): the range wraps over the rows between.
    Click({0, 2});
    Click({3, 0}, kShift);
    EXPECT_EQ(Sorted(), (Cells{{3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {0, 2}}));

    // From (1, 2) the most recent end, (4, 1), is the farther; shrinking the range while
    // following the mouse deselects what falls outside it.
    Drag({{1, 2}, {4, 2}, {2, 2}}, kShift);
    EXPECT_EQ(Sorted(), (Cells{{4, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(XCellSelectionTest, TheSelectionWalksMostRecentFirstAndTellsEveryChange) {
    Make();
    // Drops anything logged while the table was set up, so the count below covers the three
    // clicks.
    log_.commands.clear();
    Click({0, 0});
    Click({3, 2}, kControl);
    Click({1, 1}, kControl);
    EXPECT_EQ(Selected(table_->Cells()), (Cells{{1, 1}, {3, 2}, {0, 0}}));
    EXPECT_EQ(log_.Count("SelC"), 3);
    EXPECT_TRUE(table_->HasSelection());
    EXPECT_FALSE(table_->HasSingleSelection());
}

TEST_F(XCellSelectionTest, ADoubleClickLeavesTheSelectionAsTheFirstClickMadeIt) {
    Make();
    Click({2, 1});
    // The second press is put on another cell on purpose: the selection stays at (2, 1), while the
    // double click is reported for (3, 1).
    Click({3, 1}, kPlain, 2);
    EXPECT_EQ(Sorted(), (Cells{{2, 1}}));
    EXPECT_EQ(table_->doubleClicks, (Cells{{3, 1}}));
}

TEST_F(XCellSelectionTest, EverythingSelectedAnswersForAnyPointAndResizingClears) {
    Make();
    EXPECT_FALSE(table_->IsCellSelected({9, 9}));
    table_->SelectAll(true, true);
    // The point (9, 9) lies outside the 5 x 3 table, so this answer comes from the state of
    // everything being selected and not from a lookup of the cell.
    EXPECT_TRUE(table_->IsCellSelected({9, 9}));
    table_->SetDimensions({5, 4}, true);
    EXPECT_FALSE(table_->HasSelection());
    Click({1, 1});
    table_->SetDimensions({4, 4}, false);
    EXPECT_FALSE(table_->HasSelection());

    IntTable *empty = Make(true, {0, 0});
    EXPECT_FALSE(empty->IsCellSelected({0, 0}));
    EXPECT_EQ(Arrow(platform::VK_RIGHT), 0); // no cell to go to
    EXPECT_FALSE(empty->HasSelection());
}

TEST_F(XCellSelectionTest, ArrowsMoveFromTheRightEndOfTheSelection) {
    // key, shift, selection before (most recent first), selection after (reading order)
    struct Case {
        uint32_t key;
        bool shift;
        Cells before;
        Cells after;
    };
    // With nothing selected, Right and Down start at the first cell, Left at the last cell and Up
    // at the first cell of the last row. Without Shift the new cell replaces the selection; with
    // Shift it is added.
    const Case cases[] = {
        {platform::VK_RIGHT, false, {}, {{0, 0}}},
        {platform::VK_DOWN, false, {}, {{0, 0}}},
        {platform::VK_LEFT, false, {}, {{4, 2}}},
        {platform::VK_UP, false, {}, {{0, 2}}},
        {platform::VK_RIGHT, false, {{1, 1}, {3, 0}}, {{2, 1}}}, // from the most recent
        {platform::VK_DOWN, false, {{1, 1}, {3, 0}}, {{3, 1}}},  // from the earliest
        {platform::VK_LEFT, false, {{0, 1}}, {{0, 1}}},          // at the edge: stays
        {platform::VK_UP, true, {{2, 1}}, {{2, 0}, {2, 1}}},
        {platform::VK_DOWN,
         true,
         {{1, 0}, {4, 2}},
         {{1, 0}, {4, 2}}}, // the earliest is in the last row
    };
    for (const Case &c : cases) {
        // A new table for each case keeps the selection of the previous case out of this one.
        Make();
        // Selects in reverse, so the first cell listed in before is set last and becomes the most
        // recent.
        for (auto it = c.before.rbegin(); it != c.before.rend(); ++it) {
            table_->Cells().SetCellSelected(*it, true, false);
        }
        // The key counts as handled even when the selection cannot move any further.
        EXPECT_EQ(Arrow(c.key, c.shift), 1) << c.key;
        EXPECT_EQ(Sorted(), c.after) << c.key << (c.shift ? " with Shift" : "");
    }
    EXPECT_EQ(Arrow('A'), 0);
}

TEST_F(XCellSelectionTest, AnArrowScrollsTheNewCellIntoView) {
    // Rows of 10 in a view 20 high.
    table_ = new IntTable(layers_.animation, &log_, {10, 20, 60, 40}, {10, 10});
    table_->SetDimensions({5, 6}, false);
    EXPECT_EQ(Arrow(platform::VK_LEFT), 1);
    EXPECT_EQ(Sorted(), (Cells{{4, 5}}));
    // Row 5 covers 50 to 60, and the view is 20 high, so the table scrolls just far enough to show
    // 40 to 60.
    EXPECT_EQ(table_->GetScrollRect(), XRect(0, 40, 50, 60));
    EXPECT_EQ(Arrow(platform::VK_RIGHT), 1); // at the right edge: stays
    EXPECT_EQ(Arrow(36), 1);                 // Home: the table's own scrolling keys
    EXPECT_EQ(table_->GetScrollOrigin(), XPoint(0, 0));
}

} // namespace
