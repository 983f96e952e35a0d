/*
 * Checks when a neighbourhood counts as complete and that Validate throws when it does not, by
 * spoiling or restoring one entry at a time.
 */
#include "activities/stadium/machines/Neighborhood.h"

#include "tests/activities/stadium/StadiumTestSupport.h"

#include <gtest/gtest.h>

namespace {

using stadtest::AllAround;

// What must be filled in depends on the neighbour's kind: off the grid nothing more, while an
// occupied one needs its machine.
TEST(NeighborhoodTest, CompleteOnlyWithEveryEntryARuleReads) {
    Neighborhood fresh;
    EXPECT_EQ(fresh.GetColumn(), -1);
    EXPECT_EQ(fresh.GetKind(7), -1);
    EXPECT_EQ(fresh.GetState(0), -1);
    EXPECT_FALSE(fresh.IsComplete());
    EXPECT_THROW(fresh.Validate(), CException);

    Neighborhood edge = AllAround(Neighborhood::kOffGrid);
    EXPECT_TRUE(edge.IsComplete()) << "off the grid needs no coordinates or machine";
    EXPECT_TRUE(edge.GetCompleteFlag());

    Neighborhood occupied = AllAround(Neighborhood::kOccupied, 5, -1);
    EXPECT_TRUE(occupied.IsComplete()) << "the neighbours' states are not tested";
    occupied.SetMachine(4, -1);
    EXPECT_FALSE(occupied.IsComplete());

    Neighborhood empty = AllAround(Neighborhood::kEmpty);
    // Even an empty neighbour needs its row; one -1 among them is enough to fail.
    empty.SetNeighbourRow(6, -1);
    EXPECT_FALSE(empty.IsComplete());
    empty.SetNeighbourRow(6, 2);
    // The centre's own row counts as well, and 0 is a valid one.
    empty.SetRow(-1);
    EXPECT_THROW(empty.Validate(), CException);
    empty.SetRow(0);
    EXPECT_NO_THROW(empty.Validate());
}

} // namespace
