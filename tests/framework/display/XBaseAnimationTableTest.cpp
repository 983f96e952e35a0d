/*
 * Checks a table's geometry, drawing, scrolling, selection and cell storage on grids small enough
 * to work out by hand. Cells are given as (column, row); a content point becomes a layer point by
 * taking off the scroll origin and adding the view's corner, (10, 20) in these tests. Drawing is
 * mostly run by pane_->Update(), which draws what is damaged, and commands end in log_. MakeBig
 * empties that log after sizing the table, so a test sees just the commands it causes itself.
 */
#include "framework/display/XBaseAnimationTable.h"

#include "framework/media/XPixelMapDrawer.h"
#include "tests/framework/display/TableTestSupport.h"

#include <memory>

namespace {

using namespace tabletest;

class XBaseAnimationTableTest : public LayerScene {
protected:
    // Three columns of 100, rows of 80, a view of 300 x 160 at (10, 20).
    IntTable *MakeBig(int32_t rows) {
        // The tests do not delete the table: it is attached to the layer, which deletes its
        // attached animations.
        auto *table = new IntTable(layers_.animation, &log_, {10, 20, 310, 180}, {100, 80});
        table->SetDimensions({3, rows}, false);
        log_.commands.clear();
        return table;
    }
    CommandLog log_;
};

TEST_F(XBaseAnimationTableTest, GeometryFollowsTheColumnWidthsAndTheRowHeight) {
    IntTable *table = MakeBig(5);
    EXPECT_EQ(table->GetContentSize(), XSize(300, 400));
    EXPECT_EQ(table->GetScrollStep(), XPoint(100, 80));
    EXPECT_EQ(table->GetAuxFlag(), 0);
    XRect rect;
    table->GetCellRect(rect, {1, 2});
    // Cell rectangles include their last pixel: column 1 runs from 100 to 199 and row 2 from 160
    // to 239. The view rectangle given to the constructor does not include its right and bottom.
    EXPECT_EQ(rect, XRect(100, 160, 199, 239));

    table->ScrollTo({0, 80}, false);
    XPoint cell;
    // Layer (15, 25) is content (15 - 10, 25 - 20 + 80) = (5, 85), which lies in row 1.
    ASSERT_TRUE(table->CellAt({15, 25}, cell));
    EXPECT_EQ(cell, XPoint(0, 1));
    ASSERT_TRUE(table->CellAt({5, 25}, cell)); // left of the content: column 0
    EXPECT_EQ(cell, XPoint(0, 1));
    EXPECT_FALSE(table->CellAt({310, 25}, cell)); // right of the last column
    table->ScrollTo({0, 240}, false);
    // 180 - 20 + 240 = 400, one pixel past the last row, which ends at 399.
    EXPECT_FALSE(table->CellAt({15, 180}, cell)); // below the last row

    table->SetCounts({4, 0}, false);
    EXPECT_EQ(table->GetColumnCount(), 4);
    // Without rows the content is empty in both directions, although four columns remain.
    EXPECT_EQ(table->GetContentSize(), XSize(0, 0));
    EXPECT_FALSE(table->CellAt({15, 25}, cell));
    XPixelMapDrawer drawer(Screen());
    table->Draw(drawer, table->GetBoundsRect());
    EXPECT_TRUE(table->drawn.empty());
}

TEST_F(XBaseAnimationTableTest, FirstVisibleRowAndVisibility) {
    IntTable *table = MakeBig(5);
    int32_t row = -1;
    ASSERT_TRUE(table->GetFirstVisibleRow(row));
    EXPECT_EQ(row, 0);
    table->ScrollTo({0, 100}, false);
    ASSERT_TRUE(table->GetFirstVisibleRow(row));
    // Row 1 covers 80 to 159, so it is partly cut off at the top and still counts as visible. Row
    // 3, from 240, counts in the same way at the bottom.
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(table->IsCellVisible({0, 3}));
    EXPECT_FALSE(table->IsCellVisible({0, 0}));
    EXPECT_FALSE(table->IsCellVisible({3, 1}));
}

TEST_F(XBaseAnimationTableTest, DrawGoesRowByRowOverTheVisibleCellsInLayerCoordinates) {
    IntTable *table = MakeBig(5);
    table->ScrollTo({0, 100}, false);
    table->SelectAll(false, false);
    table->Cells().SetCellSelected({1, 2}, true, false);
    table->drawn.clear();
    pane_->Update();
    // The view shows content rows of pixels 100 to 259, which touch three table rows of three
    // cells. The index is (row - 1) * 3 + column, so cell (1, 2) is entry 4.
    ASSERT_EQ(table->drawn.size(), 9u); // rows 1 to 3 show
    EXPECT_EQ(table->drawn[0].cell, XPoint(0, 1));
    EXPECT_EQ(table->drawn[0].rect, XRect(10, 0, 109, 79)); // content (0, 80) less (0, 100)
    EXPECT_EQ(table->drawn[8].cell, XPoint(2, 3));
    EXPECT_TRUE(table->drawn[4].selected);
    EXPECT_EQ(table->drawn[4].cell, XPoint(1, 2));
}

TEST_F(XBaseAnimationTableTest, SelectedCellsAreFilledOnlyWhileTheTableHasTheKeys) {
    IntTable *table = MakeBig(2);
    table->Cells().SetCellSelected({0, 0}, true, true);
    pane_->Update();
    EXPECT_EQ(table->marks, std::vector<std::string>{"frame"});

    ASSERT_EQ(XCmdTarget::SwitchTarget(table), 1);
    EXPECT_FALSE(layers_.animation->HasDamage()); // becoming current redraws nothing
    // The mark changes only when the cell is next drawn, so the test has to ask for the redraw.
    table->RedrawCell({0, 0});
    pane_->Update();
    EXPECT_EQ(table->marks.back(), "fill");
    // The current target is shared beyond this test, so it must be let go before the scene
    // destroys the table.
    XCmdTarget::SwitchTarget(nullptr);
}

TEST_F(XBaseAnimationTableTest, AHighlightChangeRedrawsOnlyTheVisibleSelectedCells) {
    // Cells of 20 x 10, three columns and two rows in view.
    auto *table = new IntTable(layers_.animation, &log_, {10, 20, 70, 40}, {20, 10});
    table->SetDimensions({3, 5}, false);
    table->Cells().SetCellSelected({2, 0}, true, false);
    table->Cells().SetCellSelected({0, 4}, true, false); // out of view
    pane_->Update();
    table->SetHiliteColor(table->GetHiliteColor(), true);
    EXPECT_FALSE(layers_.animation->HasDamage());
    table->SetHiliteColor(XRGBColor(1, 2, 3), true);
    // Cell (2, 0) is (40, 0, 59, 9) in the content, at (50, 20) on the layer.
    const XRect damaged = layers_.animation->GetRedrawDamage().GetBounds();
    EXPECT_TRUE(damaged.Contains(XRect(50, 20, 69, 29)));
    EXPECT_LE(damaged.right, 71);
    // The selected cell (0, 4) would lie at y 60 to 69 on the layer. A bottom of at most 31 proves
    // that it added no damage.
    EXPECT_LE(damaged.bottom, 31);
}

TEST_F(XBaseAnimationTableTest, ScrollToCellBringsANearCellToTheEdgeAndCentresAFarOne) {
    IntTable *table = MakeBig(10);
    EXPECT_EQ(table->ScrollToCell({2, 1}, true), 1); // already in view
    EXPECT_TRUE(log_.commands.empty());

    table->ScrollToCell({0, 2}, true); // just below: its bottom meets the view's
    // Row 2 ends at content y 239, so the view moves down just far enough to show it whole.
    EXPECT_EQ(table->GetScrollRect().bottom, 239);

    table->ScrollTo({0, 0}, false);
    table->ScrollToCell({1, 5}, true); // far: centred, (160 - 79) / 2 = 40 above it
    // Row 5 starts at 5 * 80 = 400, and 400 - 40 = 360. The content is as wide as the view, so x
    // stays 0.
    EXPECT_EQ(table->GetScrollOrigin(), XPoint(0, 360));
}

TEST_F(XBaseAnimationTableTest, RowsGrowAndShrinkTheContentAndClearTheSelection) {
    IntTable *table = MakeBig(5);
    table->Cells().SetCellSelected({1, 1}, true, false);
    pane_->Update();
    table->RemoveRow(4, true);
    EXPECT_EQ(table->GetContentSize(), XSize(300, 320));
    // The selected cell was in row 1, not in the removed row 4; the selection is cleared all the
    // same.
    EXPECT_FALSE(table->HasSelection());
    EXPECT_EQ(log_.Count("RszP"), 1);

    // The result is the index of the new row: four rows were left, so it is 4.
    EXPECT_EQ(table->AppendRow(false), 4);
    table->InsertRow(0, false);
    EXPECT_EQ(table->GetRowCount(), 6);
    table->RemoveRow(9, false); // no such row
    EXPECT_EQ(table->GetRowCount(), 6);
}

TEST_F(XBaseAnimationTableTest, SetCellGrowsRowsButRefusesCellsBesideTheTable) {
    IntTable *table = MakeBig(1);
    // Row 3 needs four rows, so three are added, and the cells not set read as 0. Columns do not
    // grow in this way.
    EXPECT_TRUE(table->SetCell({2, 3}, 7, false));
    EXPECT_EQ(table->GetRowCount(), 4);
    EXPECT_EQ(*table->GetCell({2, 3}), 7);
    EXPECT_EQ(*table->GetCell({0, 2}), 0);
    EXPECT_FALSE(table->SetCell({3, 0}, 1, false));
    EXPECT_FALSE(table->SetCell({0, -1}, 1, false));
    EXPECT_EQ(table->GetCell({3, 0}), nullptr);

    log_.commands.clear();
    table->SetCell({2, 3}, 7, false); // the same value
    EXPECT_TRUE(log_.commands.empty());
    table->SetCell({2, 3}, 8, false);
    // The size is unchanged here, yet 'RszP' is sent for the new value. A receiver must not take
    // it as proof of a new size.
    EXPECT_EQ(log_.commands, std::vector<std::string>{"RszP"});
}

TEST_F(XBaseAnimationTableTest, SelectAllTakesTheCommandWithOrWithoutASelection) {
    IntTable *table = MakeBig(2);
    EXPECT_EQ(table->ProcessCommand(kSelectAllCommand, nullptr), 1);
    EXPECT_TRUE(table->IsCellSelected({2, 1}));
    EXPECT_EQ(table->CanBeTarget(), 1);

    IntTable bare(nullptr, &log_, {0, 0, 300, 160}, {100, 80}, false);
    // A table without a selection still takes the command, and the questions about selected cells
    // answer false.
    EXPECT_EQ(bare.ProcessCommand(kSelectAllCommand, nullptr), 1);
    EXPECT_FALSE(bare.HasSelection());
    EXPECT_FALSE(bare.IsCellSelected({0, 0}));
}

TEST_F(XBaseAnimationTableTest, APressOffTheCellsIsNotTakenAndDoubleClicksAskTheTable) {
    IntTable *table = MakeBig(1); // one row: layer y 20 to 99
    XEvent press;
    press.SetWhere({15, 150});
    // 150 - 20 = 130 falls in row 1, but only row 0 exists.
    EXPECT_FALSE(table->HandleMouseDown(press));
    EXPECT_FALSE(table->HasSelection());

    press.SetWhere({115, 30});
    press.clickCount = 2;
    table->takeDoubleClicks = true;
    EXPECT_TRUE(table->HandleMouseDown(press));
    EXPECT_EQ(table->doubleClicks, std::vector<XPoint>{XPoint(1, 0)});
    // The double click is offered to the table before the press selects anything. Once it is
    // taken, the selection stays as it was.
    EXPECT_FALSE(table->HasSelection());
}

} // namespace
