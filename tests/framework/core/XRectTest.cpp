/*
 * Checks integer points, sizes and rectangles, the latter held as left, top, right and bottom. The
 * operations differ in how they treat edges: a point on the right or bottom edge is not contained,
 * yet two rectangles that merely share an edge do intersect. Empty rectangles matter too, as Union
 * ignores them and Subtract returns one when nothing is left. Tables of small cases compare the
 * results with rectangles worked out by hand.
 */
#include "framework/core/XRect.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets failure messages show the four edges, both for compared values and for the cases streamed
// in below.
static std::ostream &operator<<(std::ostream &os, const XRect &r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

TEST(XPointTest, ArithmeticAndTruncatingDivision) {
    XPoint p(-7, 9);
    // Halves are cut toward zero: -7 / 2 is -3, where rounding down would give -4.
    EXPECT_EQ(p / 2, XPoint(-3, 4));
    EXPECT_EQ(p * 3, XPoint(-21, 27));
    EXPECT_EQ(int16_t{2} * p, XPoint(-14, 18));
    EXPECT_EQ(-p, XPoint(7, -9));
    EXPECT_EQ(p + XPoint(1, 1), XPoint(-6, 10));
    p -= XPoint(3, 1);
    EXPECT_TRUE(p.Equals(-10, 8));
    // Copy carries both coordinates over into the other type, from point to size or from size to
    // point.
    EXPECT_EQ(p.Copy(), XSize(-10, 8));
    EXPECT_EQ(XSize(5, -6).Copy(), XPoint(5, -6));
    EXPECT_EQ(XSize(-7, 9) / 2, XSize(-3, 4));
    EXPECT_EQ(XSize(1, 2).Negate(), XSize(-1, -2));
    EXPECT_EQ(kZeroPoint, XPoint());
    EXPECT_EQ(kZeroSize, XSize());
}

TEST(XRectTest, ConstructionAndMeasures) {
    const XRect a(XPoint(5, 6), XSize(10, 20));
    EXPECT_EQ(a, XRect(5, 6, 15, 26));
    // The second argument's type decides its meaning: a size is added to the first point, 5 + 10 =
    // 15, while a point is taken as the opposite corner.
    EXPECT_EQ(XRect(XPoint(5, 6), XPoint(15, 26)), a);
    EXPECT_EQ(a.Width(), 10);
    EXPECT_EQ(a.Height(), 20);
    EXPECT_EQ(a.Size(), XSize(10, 20));
    EXPECT_EQ(a.Extent(), a.Size());
    EXPECT_EQ(XRect(), kEmptyRect);
}

TEST(XRectTest, CornerIsAReferenceIntoTheRectangle) {
    XRect r(1, 2, 3, 4);
    EXPECT_EQ(XPoint(r.Corner(0)), XPoint(1, 2));
    EXPECT_EQ(XPoint(r.Corner(1)), XPoint(3, 4));
    // Index 0 is the top left corner and 1 the bottom right. Assigning to the result writes
    // straight into r.
    r.Corner(1) = XPoint(30, 40);
    r.Corner(0) = XPoint(10, 20);
    EXPECT_EQ(r, XRect(10, 20, 30, 40));
}

TEST(XRectTest, EmptinessAndNormalization) {
    EXPECT_TRUE(XRect(0, 0, 0, 5).IsEmpty());
    EXPECT_TRUE(XRect(0, 0, 5, 0).IsEmpty());
    // A negative width counts as empty, not just a zero one.
    EXPECT_TRUE(XRect(5, 0, 0, 5).IsEmpty());
    EXPECT_FALSE(XRect(0, 0, 1, 1).IsEmpty());
    // Empty and normalized are separate questions: a rectangle of no size is in order as long as
    // its edges are not reversed.
    EXPECT_TRUE(XRect(0, 0, 0, 0).IsNormalized());
    EXPECT_FALSE(XRect(5, 0, 0, 5).IsNormalized());
    XRect r(10, 20, 0, 5);
    // Each axis is put in order on its own: 10 and 0 swap, and so do 20 and 5.
    r.Normalize();
    EXPECT_EQ(r, XRect(0, 5, 10, 20));
}

TEST(XRectTest, PointContainmentExcludesRightAndBottom) {
    const XRect r(10, 10, 20, 20);
    EXPECT_TRUE(r.Contains(XPoint(10, 10)));
    EXPECT_TRUE(r.Contains(XPoint(19, 19)));
    EXPECT_FALSE(r.Contains(XPoint(20, 15)));
    EXPECT_FALSE(r.Contains(XPoint(15, 20)));
    EXPECT_FALSE(r.Contains(XPoint(9, 15)));
    // Pin reaches the edges that Contains excludes.
    EXPECT_EQ(r.Pin(XPoint(25, 5)), XPoint(20, 10));
    EXPECT_EQ(r.Pin(XPoint(5, 25)), XPoint(10, 20));
    EXPECT_EQ(r.Pin(XPoint(12, 13)), XPoint(12, 13));
}

TEST(XRectTest, RectangleContainmentAndOverlap) {
    const XRect r(0, 0, 10, 10);
    // A rectangle contains itself, so shared right and bottom edges are allowed here, unlike for
    // points.
    EXPECT_TRUE(r.Contains(r));
    EXPECT_TRUE(r.Contains(XRect(0, 0, 10, 5)));
    EXPECT_FALSE(r.Contains(XRect(0, 0, 11, 5)));

    struct Case {
        XRect other;
        bool intersects;
        XRect intersection;
    };
    const Case cases[] = {
        {{10, 0, 20, 10}, true, {10, 0, 10, 10}},   // shared edge: zero width, not kEmptyRect
        {{10, 10, 20, 20}, true, {10, 10, 10, 10}}, // shared corner
        {{11, 0, 20, 10}, false, kEmptyRect},       {{5, 5, 15, 15}, true, {5, 5, 10, 10}},
        {{-5, 2, 3, 4}, true, {0, 2, 3, 4}},        {{0, 11, 10, 20}, false, kEmptyRect},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(r.Intersects(c.other), c.intersects) << c.other;
        // Asking the other way round must give the same answer.
        EXPECT_EQ(c.other.Intersects(r), c.intersects) << c.other;
        EXPECT_EQ(r.Intersect(c.other), c.intersection) << c.other;
        XRect copy = r;
        copy &= c.other;
        EXPECT_EQ(copy, c.intersection) << c.other;
    }
    // Two rectangles can intersect and still have an empty common part, so Intersects does not
    // promise any shared area.
    EXPECT_TRUE(r.Intersect(XRect(10, 0, 20, 10)).IsEmpty());
}

TEST(XRectTest, UnionIgnoresAnEmptyOperand) {
    const XRect empty(0, 0, 0, 5);
    EXPECT_EQ(empty.Union(XRect(3, 3, 4, 4)), XRect(3, 3, 4, 4));
    EXPECT_EQ(XRect(3, 3, 4, 4).Union(empty), XRect(3, 3, 4, 4));
    EXPECT_EQ(empty.Union(XRect(7, 7, 7, 9)), XRect(7, 7, 7, 9)); // both empty: the second
    XRect r(0, 0, 2, 2);
    // The result is the bounding box, which also covers the gap between 2 and 5 that belongs to
    // neither.
    r |= XRect(5, -1, 6, 1);
    EXPECT_EQ(r, XRect(0, -1, 6, 2));
}

// A cut is made only where one rectangle remains: the band must span the full width or height and
// reach an edge. A hole or a middle band would leave several pieces, so the rectangle then comes
// back whole.
TEST(XRectTest, SubtractCutsBandsAlongAnEdge) {
    const XRect r(0, 0, 100, 100);
    struct Case {
        XRect band;
        XRect left;
    };
    const Case cases[] = {
        {{-10, 80, 110, 120}, {0, 0, 100, 80}},   // bottom band
        {{-10, -10, 110, 20}, {0, 20, 100, 100}}, // top band sticking out
        {{0, 0, 100, 20}, {0, 20, 100, 100}},     // top band flush with the top edge
        {{0, 80, 100, 100}, {0, 0, 100, 80}},     // bottom band flush with the bottom edge
        {{-5, -5, 30, 105}, {30, 0, 100, 100}},   // left band
        {{70, 0, 100, 100}, {0, 0, 70, 100}},     // right band
        {{40, 40, 60, 60}, {0, 0, 100, 100}},     // a hole: unchanged
        {{0, 40, 100, 60}, {0, 0, 100, 100}},     // a band through the middle: unchanged
        {{0, 100, 100, 120}, {0, 0, 100, 100}},   // below, touching: unchanged
        {{0, -30, 100, -10}, {0, 0, 100, 100}},   // above, apart: unchanged
        {{-1, -1, 101, 101}, kEmptyRect},         {{0, 0, 100, 100}, kEmptyRect},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(r.Subtract(c.band), c.left) << c.band;
    }
}

TEST(XRectTest, MovingAndResizing) {
    XRect r(0, 0, 3, 4);
    EXPECT_EQ(r + XPoint(2, 3), XRect(2, 3, 5, 7));
    EXPECT_EQ(r - XPoint(2, 3), XRect(-2, -3, 1, 1));
    r += XPoint(1, 1);
    EXPECT_EQ(r, XRect(1, 1, 4, 5));
    r.MoveTo(XPoint(10, 20));
    EXPECT_EQ(r, XRect(10, 20, 13, 24));
    // Each side moves by the given amount, so the height of 4 shrinks to 0. Inflate with the same
    // values restores the rectangle exactly.
    r.Inset(1, 2);
    EXPECT_EQ(r, XRect(11, 22, 12, 22));
    r.Inflate(1, 2);
    EXPECT_EQ(r, XRect(10, 20, 13, 24));
    // Only the right and bottom edges move: 13 + 5 and 24 - 1.
    r.ExtendBy(XSize(5, -1));
    EXPECT_EQ(r, XRect(10, 20, 18, 23));

    XRect c(0, 0, 3, 5);
    // The spare width is 10 - 3 = 7 and half of it 3; the spare height is 10 - 5 = 5 and half of
    // it 2, counted from 100.
    c.CenterIn(XRect(0, 100, 10, 110));
    EXPECT_EQ(c, XRect(3, 102, 6, 107));
    // A larger rectangle hangs over both sides; the offset truncates toward zero.
    XRect big(0, 0, 13, 2);
    // Here the spare width is 10 - 13 = -3, and half of it is cut to -1; rounding down would put
    // the left edge at -2.
    big.CenterIn(XRect(0, 0, 10, 2));
    EXPECT_EQ(big, XRect(-1, 0, 12, 2));
}
