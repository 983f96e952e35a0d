/*
 * Checks a region wrapper whose handle may be absent, comparing the result codes of its operations
 * with the bounds and hit tests that follow. Growing operations and SetRect create the handle on
 * demand, while cutting, moving and querying without one report an error, false or an empty
 * rectangle.
 */
#include "framework/media/CRegion.h"

#include <gtest/gtest.h>

using platform::COMPLEXREGION;
using platform::NULLREGION;
using platform::RGN_AND;
using platform::RGN_DIFF;
using platform::RGN_ERROR;
using platform::RGN_OR;
using platform::RGN_XOR;
using platform::SIMPLEREGION;

TEST(CRegion, ARegionWithoutHandleCannotBeCutDownButCanGrow) {
    CRegion none;
    EXPECT_EQ(none.IntersectRect(XRect(0, 0, 5, 5)), RGN_ERROR);
    EXPECT_EQ(none.SubtractRect(XRect(0, 0, 5, 5)), RGN_ERROR);
    EXPECT_FALSE(none.HasHandle());

    CRegion grown;
    EXPECT_EQ(grown.CombineRect(XRect(2, 3, 7, 9), RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(grown.HasHandle());
    EXPECT_EQ(grown.GetBounds(), XRect(2, 3, 7, 9));

    CRegion flipped;
    EXPECT_EQ(flipped.CombineRect(XRect(0, 0, 2, 2), RGN_XOR), SIMPLEREGION);
    // XOR with the same rectangle cancels the first one, leaving an empty region, which is a valid
    // result and not RGN_ERROR.
    EXPECT_EQ(flipped.CombineRect(XRect(0, 0, 2, 2), RGN_XOR), NULLREGION);
}

TEST(CRegion, SetRectMakesOrReusesTheHandle) {
    CRegion r;
    EXPECT_EQ(r.SetRect(XRect(1, 1, 4, 4)), SIMPLEREGION);
    EXPECT_TRUE(r.HasHandle());
    const platform::Region *handle = r.GetHandle();
    EXPECT_EQ(r.SetRect(0, 0, 2, 2), SIMPLEREGION);
    // The same pointer shows that the existing handle was changed in place, not replaced.
    EXPECT_EQ(r.GetHandle(), handle);
    EXPECT_EQ(r.GetBounds(), XRect(0, 0, 2, 2));
}

TEST(CRegion, EnsureHandleGivesAnEmptyRegionOnlyWhenThereIsNone) {
    CRegion r;
    ASSERT_TRUE(r.EnsureHandle());
    EXPECT_EQ(r.GetBounds(), kEmptyRect);
    r.SetRect(XRect(0, 0, 3, 3));
    ASSERT_TRUE(r.EnsureHandle());
    EXPECT_EQ(r.GetBounds(), XRect(0, 0, 3, 3));
}

TEST(CRegion, CombinationsHitTestsAndOffsets) {
    CRegion r;
    r.SetRect(XRect(0, 0, 10, 10));
    EXPECT_EQ(r.SubtractRect(XRect(3, 3, 6, 6)), COMPLEXREGION);
    EXPECT_FALSE(r.ContainsPoint(4, 4));
    EXPECT_TRUE(r.ContainsPoint(2, 4));
    // Right and bottom edges are exclusive, so x = 10 lies just outside a region spanning 0 to 10.
    EXPECT_FALSE(r.ContainsPoint(10, 0));
    // This rectangle overlaps the hole but also covers column 6, outside it; the next one is
    // exactly the hole and touches nothing.
    EXPECT_TRUE(r.IntersectsRect(XRect(5, 5, 7, 7)));
    EXPECT_FALSE(r.IntersectsRect(XRect(3, 3, 6, 6)));
    // Columns 0 to 2 lie left of the hole, so the cut leaves one plain 3 x 10 rectangle, which the
    // offset then moves to (5, 1, 8, 11).
    EXPECT_EQ(r.IntersectRect(XRect(0, 0, 3, 10)), SIMPLEREGION);
    EXPECT_EQ(r.Offset(5, 1), SIMPLEREGION);
    EXPECT_EQ(r.GetBounds(), XRect(5, 1, 8, 11));
}

TEST(CRegion, CopyFromCopiesOnlyARealRegion) {
    CRegion source;
    CRegion target;
    EXPECT_EQ(target.CopyFrom(source), RGN_ERROR);
    EXPECT_FALSE(target.HasHandle());
    source.SetRect(XRect(1, 2, 3, 4));
    EXPECT_EQ(target.CopyFrom(source), SIMPLEREGION);
    EXPECT_EQ(target.GetBounds(), XRect(1, 2, 3, 4));
    source.Offset(10, 10); // a copy, not a share
    EXPECT_EQ(target.GetBounds(), XRect(1, 2, 3, 4));
}

TEST(CRegion, WithoutHandleEveryQueryAnswersNothing) {
    CRegion none;
    EXPECT_EQ(none.GetBounds(), kEmptyRect);
    EXPECT_EQ(none.Offset(1, 1), RGN_ERROR);
    EXPECT_FALSE(none.ContainsPoint(0, 0));
    EXPECT_FALSE(none.IntersectsRect(XRect(-100, -100, 100, 100)));
    CRegion a;
    a.SetRect(XRect(0, 0, 1, 1));
    // Even with two real sources, AND fails when the target has no handle, whereas OR creates one.
    EXPECT_EQ(none.Combine(a, a, RGN_AND), RGN_ERROR);
    EXPECT_FALSE(none.HasHandle());
    EXPECT_EQ(none.Combine(a, a, RGN_OR), SIMPLEREGION);
}
