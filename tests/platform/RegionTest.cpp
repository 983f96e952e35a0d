/*
 * Checks region arithmetic on small integer rectangles, ellipses and rounded rectangles, first
 * through the value type Region, then through CRgn, which answers with status codes. Shapes are
 * read back pixel by pixel through Contains and compared with sets worked out from plain
 * coordinate tests. Equality and Complexity check something further: that one area ends in one
 * form however it was built. The last test holds the in-place AddRect against Combine with RGN_OR
 * over random rectangles.
 */
#include "platform/Region.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The region's pixels in the window (0, 0, w, h), row by row: '#' inside, '.' outside.
std::vector<std::string> Pixels(const Region &r, int w, int h) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            row += r.Contains(x, y) ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// Counts through Pixels, so pixels left of or above zero, or beyond w and h, are missed; the
// window has to hold the whole region for the count to be its area.
int Count(const Region &r, int w, int h) {
    int n = 0;
    for (const std::string &row : Pixels(r, w, h)) {
        for (char c : row) {
            n += c == '#';
        }
    }
    return n;
}

} // namespace

TEST(Region, RectanglesCoverLeftTopButNotRightBottomAndAreOrdered) {
    // Left 5 lies beyond right 1 and top 4 beyond bottom 2, so FromRect has to sort both pairs,
    // giving 1, 2, 5, 4.
    const Region r = Region::FromRect({5, 4, 1, 2}); // corners swapped
    EXPECT_EQ(r.Box().left, 1);
    EXPECT_EQ(r.Box().top, 2);
    EXPECT_EQ(r.Box().right, 5);
    EXPECT_EQ(r.Box().bottom, 4);
    EXPECT_TRUE(r.Contains(1, 2));
    EXPECT_TRUE(r.Contains(4, 3));
    EXPECT_FALSE(r.Contains(5, 3));
    EXPECT_FALSE(r.Contains(4, 4));
    EXPECT_EQ(r.Complexity(), SIMPLEREGION);
    // Left equals right, so no column is covered and the height of six rows does not matter.
    EXPECT_TRUE(Region::FromRect({3, 3, 3, 9}).IsEmpty());
    EXPECT_EQ(Region::FromRect({3, 3, 3, 9}).Complexity(), NULLREGION);
}

TEST(Region, CombinationsGiveThePixelSetsAndNormalise) {
    const Region a = Region::FromRect({0, 0, 4, 4});
    const Region b = Region::FromRect({2, 2, 6, 6});
    struct Case {
        int32_t mode;
        // The two 4x4 squares share a 2x2 corner: AND 4, OR 16 + 16 - 4 = 28, XOR 28 - 4 = 24,
        // DIFF 16 - 4 = 12, and COPY is the first square alone, 16.
        int count;
    } cases[] = {{RGN_AND, 4}, {RGN_OR, 28}, {RGN_XOR, 24}, {RGN_DIFF, 12}, {RGN_COPY, 16}};
    for (const Case &c : cases) {
        const Region r = Region::Combine(a, b, c.mode);
        EXPECT_EQ(Count(r, 8, 8), c.count) << "mode " << c.mode;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inA = x < 4 && y < 4;
                const bool inB = x >= 2 && x < 6 && y >= 2 && y < 6;
                // The starting value is already the answer for RGN_COPY, which ignores b; the
                // other four modes replace it below.
                bool want = inA;
                if (c.mode == RGN_AND)
                    want = inA && inB;
                if (c.mode == RGN_OR)
                    want = inA || inB;
                if (c.mode == RGN_XOR)
                    want = inA != inB;
                if (c.mode == RGN_DIFF)
                    want = inA && !inB;
                ASSERT_EQ(r.Contains(x, y), want) << "mode " << c.mode << " at " << x << "," << y;
            }
        }
    }
    // Two halves put back together are the same region as the whole, band for band.
    const Region left = Region::FromRect({0, 0, 3, 5});
    const Region right = Region::FromRect({3, 0, 7, 5});
    EXPECT_EQ(Region::Combine(left, right, RGN_OR), Region::FromRect({0, 0, 7, 5}));
    EXPECT_EQ(Region::Combine(left, right, RGN_OR).Complexity(), SIMPLEREGION);
    // The union of two diagonally overlapping squares has notches at two corners, so no single
    // rectangle can describe it.
    EXPECT_EQ(Region::Combine(a, b, RGN_OR).Complexity(), COMPLEXREGION);
    EXPECT_TRUE(Region::Combine(a, a, RGN_DIFF).IsEmpty());
}

TEST(Region, EllipseIsSymmetricAndFillsItsBox) {
    const Region r = Region::Elliptic({0, 0, 9, 7});
    const auto rows = Pixels(r, 9, 7);
    for (int y = 0; y < 7; ++y) {
        std::string mirrored(rows[y].rbegin(), rows[y].rend());
        EXPECT_EQ(rows[y], mirrored) << y;
        // Row y pairs with row 6 - y in a box seven rows high; row 3 is its own mirror and is the
        // widest, checked below.
        EXPECT_EQ(rows[y], rows[6 - y]) << y;
    }
    EXPECT_EQ(rows[3], "#########");
    EXPECT_EQ(r.Box().left, 0);
    EXPECT_EQ(r.Box().right, 9);
    EXPECT_EQ(r.Box().top, 0);
    EXPECT_EQ(r.Box().bottom, 7);
    EXPECT_FALSE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(4, 0));
}

TEST(Region, RoundRectangleRoundsOnlyItsCorners) {
    const Region r = Region::RoundRect({0, 0, 10, 8}, 4, 4);
    const auto rows = Pixels(r, 10, 8);
    EXPECT_FALSE(r.Contains(0, 0));
    EXPECT_FALSE(r.Contains(9, 7));
    EXPECT_TRUE(r.Contains(5, 0));
    EXPECT_EQ(rows[3], "##########");
    EXPECT_EQ(rows[4], "##########");
    // The top and bottom rows must lose the same pixels, so all four corners are rounded alike.
    EXPECT_EQ(rows[0], rows[7]);
    // A corner below two pixels is no corner.
    EXPECT_EQ(Region::RoundRect({0, 0, 10, 8}, 1, 6), Region::FromRect({0, 0, 10, 8}));
}

TEST(Region, OffsetAndIntersectsRect) {
    Region r = Region::FromRect({0, 0, 2, 2});
    // The square moves to columns 10 and 11 and rows -5 and -4, so (11, -4) is its last pixel.
    r.Offset(10, -5);
    EXPECT_TRUE(r.Contains(11, -4));
    EXPECT_FALSE(r.Contains(1, 1));
    EXPECT_TRUE(r.Intersects({11, -4, 20, 20}));
    EXPECT_FALSE(r.Intersects({12, -5, 20, 20})); // touches the right edge only
    EXPECT_FALSE(r.Intersects({11, -4, 11, 20})); // an empty rectangle touches nothing
}

TEST(CRgn, WithoutHandleAnswersErrors) {
    CRgn none;
    CRgn some;
    ASSERT_TRUE(some.CreateRectRgn(0, 0, 4, 4));
    // The box is filled beforehand so that a failing GetRgnBox can be seen to leave it alone: left
    // must still be 1 afterwards.
    IntRect box{1, 2, 3, 4};
    EXPECT_EQ(none.GetRgnBox(&box), RGN_ERROR);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(none.OffsetRgn(1, 1), RGN_ERROR);
    EXPECT_EQ(none.CombineRgn(&some, &some, RGN_OR), RGN_ERROR);
    EXPECT_EQ(some.CombineRgn(&none, &some, RGN_OR), RGN_ERROR);
    // RGN_COPY needs just the first operand, so a null second one is accepted; here the target is
    // also the source.
    EXPECT_EQ(some.CombineRgn(&some, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(some.CombineRgn(&some, &some, 9), RGN_ERROR);
    EXPECT_FALSE(none.PtInRegion(0, 0));
    EXPECT_FALSE(none.RectInRegion({0, 0, 1, 1}));
    EXPECT_TRUE(some.DeleteObject());
    // The first delete leaves the object without a region, so a second one has nothing to delete
    // and answers false.
    EXPECT_FALSE(some.DeleteObject());
}

TEST(CRgn, CombineMayUseItselfAsAnOperand) {
    CRgn a;
    CRgn b;
    a.CreateRectRgn(0, 0, 4, 4);
    b.CreateRectRgn(2, 0, 6, 4);
    // The target is also the first operand, so its old area must be read before the result
    // replaces it. Columns 0 to 3 and 2 to 5 join to 0 to 5 over the same rows, which is one
    // rectangle.
    EXPECT_EQ(a.CombineRgn(&a, &b, RGN_OR), SIMPLEREGION);
    IntRect box;
    a.GetRgnBox(&box);
    EXPECT_EQ(box.right, 6);
    // By now a spans columns 0 to 5 and covers b completely, so b minus a is empty.
    EXPECT_EQ(a.CombineRgn(&b, &a, RGN_DIFF), NULLREGION);
}

TEST(Region, AnEllipseCanBeMadeOverSomeOfItsRowsOnly) {
    // Left and right are both 0, yet the result is not empty: the row limit counts by its top and
    // bottom alone.
    const IntRect rows{0, 2, 0, 5};
    const Region part = Region::Elliptic({0, 0, 9, 7}, &rows);
    EXPECT_EQ(part, Region::Combine(Region::Elliptic({0, 0, 9, 7}),
                                    Region::FromRect({-100, 2, 100, 5}), RGN_AND));
    // A huge ellipse costs only the rows asked for.
    const IntRect screen{0, 0, 0, 480};
    // The centre is at (0, 0) and the box is 2000000000 wide, still within a signed 32-bit value.
    // Rows 0 to 479 lie close to the centre row, so each is filled and the box ends exactly at the
    // limits asked for.
    const Region huge =
        Region::Elliptic({-1000000000, -1000000000, 1000000000, 1000000000}, &screen);
    EXPECT_EQ(huge.Box().top, 0);
    EXPECT_EQ(huge.Box().bottom, 480);
    EXPECT_TRUE(huge.Contains(0, 0));
}

// Adding a rectangle in place touches only the bands it crosses but must leave exactly the
// region the full combination gives (bands split and merged the same way), whatever was there.
TEST(Region, AddRectGivesTheSameRegionAsTheUnion) {
    // The fixed seed repeats the same sequence on each run, so the trial and add numbers in a
    // failure message lead back to the same rectangles.
    std::mt19937 random(17);
    for (int trial = 0; trial < 300; ++trial) {
        Region region;
        Region combined;
        const int adds = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < adds; ++i) {
            // Small coordinates so that edges often coincide, touch and overlap; corners
            // sometimes given in the wrong order, sometimes empty.
            const int32_t x0 = static_cast<int32_t>(random() % 40) - 5;
            const int32_t y0 = static_cast<int32_t>(random() % 40) - 5;
            // Width and height run from -3 to 12: negative ones give swapped corners and zero
            // gives an empty rectangle. Braced initialisers are evaluated left to right, so the
            // order of the random draws is fixed.
            const IntRect rect{x0, y0, x0 + static_cast<int32_t>(random() % 16) - 3,
                               y0 + static_cast<int32_t>(random() % 16) - 3};
            region.AddRect(rect);
            combined = Region::Combine(combined, Region::FromRect(rect), RGN_OR);
            // Comparing after each add stops at the first rectangle that makes the two differ,
            // before later adds can blur the cause.
            ASSERT_EQ(region, combined) << "trial " << trial << " add " << i;
        }
    }
}
