/*
 * Checks that a grid of square cells turns points, cell indices, ids and rectangles into one
 * another, before and after the grid is moved.
 */
#include "activities/services/pieces/CellGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(CellGridTest, TurnsPointsIntoCellsAndBack) {
    CellGrid grid(10, 4, 2, 100, 50);
    // Cells count along the rows, four to a row: (125, 65) lies in column 2 of row 1, so its index
    // is 1 * 4 + 2 = 6.
    EXPECT_EQ(grid.IndexAt({125, 65}), 6);
    EXPECT_EQ(grid.CellOrigin(6), XPoint(120, 60));
    EXPECT_EQ(grid.CellOriginAt({125, 65}), XPoint(120, 60));
    EXPECT_EQ(grid.CellCentre(6), XPoint(125, 65));
    EXPECT_EQ(grid.CellRect(6), XRect(120, 60, 129, 69));
    EXPECT_EQ(grid.CellRectAt({129, 69}), XRect(120, 60, 129, 69));
    EXPECT_EQ(grid.IdOf(6), 106);
    EXPECT_EQ(grid.IdAt(2, 1), 106);
    EXPECT_EQ(grid.EndId(), 108);
    EXPECT_TRUE(grid.Contains({139, 69}));
    EXPECT_FALSE(grid.Contains({140, 60}));
    int32_t column = -1;
    int32_t row = -1;
    EXPECT_EQ(grid.ColumnRowAt({125, 65}, column, row), 1);
    EXPECT_EQ(column, 2);
    grid.MoveTo({0, 0});
    EXPECT_EQ(grid.GetBounds(), XRect(0, 0, 40, 20));
    EXPECT_EQ(grid.IndexAt({25, 15}), 6);
}

} // namespace
