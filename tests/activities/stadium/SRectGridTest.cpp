/*
 * Checks the mapping between screen points and the cells of a grid, in both directions: a point to
 * an index, and an index to its rectangle, anchor, centre, column and row, or id. Most tests share
 * a grid of six cells whose rectangles are relative to the origin (100, 200). Points that hit
 * nothing and indices out of range give fixed neutral results, while bad dimensions are refused at
 * construction.
 */
#include "activities/stadium/stage/SRectGrid.h"

#include "framework/core/XException.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two columns of 10 x 10 cells at (0, 0), (10, 0), (0, 10) ...; the last cell overlaps cell 0.
class SRectGridTest : public ::testing::Test {
protected:
    SRectGridTest() {
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t left = (i % 2) * 10;
            const int32_t top = (i / 2) * 10;
            rects_.emplace_back(left, top, left + 10, top + 10);
            points_.emplace_back(left + 1, top + 2);
        }
        // The sixth rectangle breaks the regular layout on purpose, yet index 5 still counts as
        // column 1, row 2, since that comes from the index alone.
        rects_.emplace_back(5, 5, 15, 15);
        points_.emplace_back(0, 0);
    }
    SRectGrid Make() const {
        return SRectGrid(100, 200, 2, 3, 6, rects_, points_, XRect(-4, -6, 59, 35), XPoint(1, 1));
    }

    std::vector<XRect> rects_;
    std::vector<XPoint> points_;
};

TEST_F(SRectGridTest, HitTestingUsesEdgesOriginAndIndexOrder) {
    SRectGrid grid = Make();
    EXPECT_EQ(grid.FindCell({100, 200}), 0);
    EXPECT_EQ(grid.FindCell({110, 200}), 1) << "a right edge belongs to the next cell";
    EXPECT_EQ(grid.FindCell({109, 210}), 2) << "a bottom edge too";
    // Relative to the origin this is (7, 7), inside both cell 0 and cell 5.
    EXPECT_EQ(grid.FindCell({107, 207}), 0) << "the lower index wins an overlap";
    EXPECT_EQ(grid.FindCell({112, 213}), 3);
    EXPECT_EQ(grid.FindCell({120, 200}), 6) << "no cell: count";
    EXPECT_EQ(grid.FindCell({0, 0}), 6);
}

TEST_F(SRectGridTest, HitCacheAnswersTheLastHitPoint) {
    SRectGrid grid = Make();
    // Before the first hit the cache holds a made-up point and answer, so asking for exactly that
    // point returns -63 without a search.
    EXPECT_EQ(grid.CellAt({-63, -63}), -63) << "the cache's first point";
    EXPECT_FALSE(grid.HitCell({300, 300}));
    EXPECT_EQ(grid.CellAt({-63, -63}), -63) << "a miss leaves the cache";
    EXPECT_TRUE(grid.HitCell({104, 225}));
    EXPECT_EQ(grid.CellAt({104, 225}), 4);
    // The hit has replaced the cached point, so this one is now searched for, found in no cell and
    // answered with the count.
    EXPECT_EQ(grid.CellAt({-63, -63}), 6);
    EXPECT_EQ(grid.ColumnRowAt({104, 225}), XPoint(0, 2));
}

TEST_F(SRectGridTest, CellGeometry) {
    const SRectGrid grid = Make();
    EXPECT_EQ(grid.GetCentreOffset(), XPoint(32, 21)) << "half of 63 x 41, plus (1, 1)";
    EXPECT_EQ(grid.CellRect(3), XRect(110, 210, 120, 220));
    // The anchor is the origin plus the cell's point (11, 12) plus the top left of the model
    // rectangle (-4, -6), giving (107, 206).
    EXPECT_EQ(grid.Anchor(3), XPoint(111 - 4, 212 - 6));
    EXPECT_EQ(grid.Centre(3), XPoint(107 + 32, 206 + 21));
    EXPECT_EQ(grid.CellRectAt({111, 211}), grid.CellRect(3));
    EXPECT_EQ(grid.AnchorAt({111, 211}), grid.Anchor(3));
    EXPECT_EQ(grid.CentreAt({111, 211}), grid.Centre(3));
    EXPECT_EQ(grid.CellWidth(5), 10);
    EXPECT_EQ(grid.CellHeight(5), 10);
    EXPECT_EQ(grid.ColumnRow(5), XPoint(1, 2));
    // Ids are 100 plus the index: 1 + 2 * 2 = 5 gives 105.
    EXPECT_EQ(grid.CellIdAt(1, 2), 105);
    EXPECT_EQ(grid.CellId(0), 100);
    EXPECT_EQ(grid.EndId(), 106);
    EXPECT_EQ(grid.CellIndex(1, 7), 15) << "no range test";

    // Index 6 matters most here, because it is what a miss returns; it can be passed on without a
    // test.
    for (const int32_t cell : {-1, 6, 100}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(grid.CellRect(cell), kEmptyRect);
        EXPECT_EQ(grid.Anchor(cell), XPoint(0, 0));
        EXPECT_EQ(grid.Centre(cell), XPoint(0, 0));
        EXPECT_EQ(grid.ColumnRow(cell), XPoint(-1, -1));
        EXPECT_EQ(grid.CellWidth(cell), 0);
    }
    EXPECT_EQ(grid.ColumnRowAt({500, 500}), XPoint(-1, -1)) << "a point in no cell";
}

TEST_F(SRectGridTest, PlayingGridAndModelOffset) {
    std::vector<XRect> rects;
    std::vector<XPoint> points;
    for (int32_t i = 0; i < 49; ++i) {
        rects.emplace_back((i % 7) * 40, (i / 7) * 30, (i % 7) * 40 + 40, (i / 7) * 30 + 30);
        points.emplace_back((i % 7) * 40, (i / 7) * 30);
    }
    const SRectGrid grid(0, 0, 7, 7, 49, rects, points, XRect(0, 0, 63, 41), XPoint(0, 0));
    // Integer division rounds down: 63 / 2 = 31 and 41 / 2 = 20.
    EXPECT_EQ(grid.GetCentreOffset(), XPoint(31, 20));
    EXPECT_EQ(grid.ColumnRow(48), XPoint(6, 6));
    EXPECT_EQ(grid.CellId(48), 148);
    // Fifty cells do not fit lists of 49, and zero columns would leave nothing to divide an index
    // by.
    EXPECT_THROW(SRectGrid(0, 0, 7, 7, 50, rects, points, XRect(), XPoint()), XDomainException);
    EXPECT_THROW(SRectGrid(0, 0, 0, 7, 49, rects, points, XRect(), XPoint()), XDomainException);
}

} // namespace
