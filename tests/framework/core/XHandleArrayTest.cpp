/*
 * Tests a growable array that keeps spare room behind its elements, and a pointer array offering
 * the same count, spare and reallocation calls. Adding uses up the spare, and when none is left
 * the elements move to a larger block, which makes earlier element pointers stale. The tests
 * therefore check count, spare and contents together after each operation.
 */
#include "framework/core/XHandleArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/XPtrArray.h"
#include "framework/core/XRect.h"
#include "tests/support/SelfAssign.h"

namespace {

// Copies the elements out through the pointer to the first one, relying on their being contiguous.
template <class T> std::vector<T> Items(const XHandleArray<T> &a) {
    return std::vector<T>(a.ElementAt(0), a.ElementAt(0) + a.GetCount());
}

XHandleArray<int32_t> Filled(int32_t n) {
    XHandleArray<int32_t> a;
    for (int32_t i = 0; i < n; ++i) {
        a.Add(i);
    }
    return a;
}

} // namespace

TEST(XHandleArrayTest, GrowsByWholeSteps) {
    XHandleArray<int32_t> a;
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetSpare(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.Add(i * 10), i);
    }
    const int32_t *before = a.ElementAt(0);
    EXPECT_EQ(a.GetSpare(), 0);
    a.Add(40);
    EXPECT_EQ(a.GetCount(), 5);
    EXPECT_EQ(a.GetSpare(), 3);
    EXPECT_NE(a.ElementAt(0), before); // moved to a block of 4 + 4
    EXPECT_EQ(Items(a), (std::vector<int32_t>{0, 10, 20, 30, 40}));
}

TEST(XHandleArrayTest, AutomaticStep) {
    // A step of -1 asks for an automatic one. The expected values fit an eighth of the count, held
    // between 4 and 128: 200 / 8 = 25, 10 / 8 is raised to 4 and 2000 / 8 = 250 is lowered to 128.
    for (auto [count, step] : {std::pair{10, 4}, {200, 25}, {2000, 128}, {0, 4}}) {
        XHandleArray<int32_t> a(count, -1);
        EXPECT_EQ(a.GrowStep(), step) << count;
        EXPECT_EQ(a.GetSpare(), step) << count;
    }
    XHandleArray<int32_t> fixed(10, 7);
    EXPECT_EQ(fixed.GrowStep(), 7);
}

TEST(XHandleArrayTest, InsertMovesTheTail) {
    XHandleArray<int32_t> a = Filled(5);
    a.InsertAt(2, 99, 3);
    EXPECT_EQ(Items(a), (std::vector<int32_t>{0, 1, 99, 99, 99, 2, 3, 4}));
    a.InsertAt(0, -1);
    // An index equal to the count is valid and appends; one more throws, as checked below.
    a.InsertAt(a.GetCount(), 7, 2);
    EXPECT_EQ(Items(a), (std::vector<int32_t>{-1, 0, 1, 99, 99, 99, 2, 3, 4, 7, 7}));
    // A value taken from the array itself survives the reallocation it causes.
    XHandleArray<int32_t> b = Filled(4);
    b.Add(*b.ElementAt(3));
    EXPECT_EQ(Items(b), (std::vector<int32_t>{0, 1, 2, 3, 3}));
    EXPECT_THROW(a.InsertAt(-1, 0), XRangeException);
    EXPECT_THROW(a.InsertAt(a.GetCount() + 1, 0), XRangeException);
}

TEST(XHandleArrayTest, ResizeKeepsAtMostOneStepOfSpare) {
    XHandleArray<int32_t> a = Filled(100);
    a.Reallocate(100, 30);
    EXPECT_EQ(a.GetSpare(), 30);
    // Shrinking from 100 would leave 120 unused places, so the block is cut to 10 plus a step of
    // 4.
    a.Resize(10);
    EXPECT_EQ(a.GetCount(), 10);
    EXPECT_EQ(a.GetSpare(), 4);
    EXPECT_EQ(Items(a), Items(Filled(10)));

    a.Resize(12); // within the spare: new elements are zero
    EXPECT_EQ(a.GetSpare(), 2);
    EXPECT_EQ(*a.ElementAt(10), 0);
    EXPECT_EQ(*a.ElementAt(11), 0);
    a.Resize(30); // beyond the block: grown to 30 plus a step
    EXPECT_EQ(a.GetCount(), 30);
    EXPECT_EQ(a.GetSpare(), 4);
    EXPECT_EQ(*a.ElementAt(29), 0);
    EXPECT_EQ(*a.ElementAt(9), 9);

    a.SetSize(30, 10); // a larger step: the block is kept as it is
    EXPECT_EQ(a.GetSpare(), 4);
    // Same count, but the spare of 4 now exceeds the step of 2 and is trimmed.
    a.SetSize(30, 2);
    EXPECT_EQ(a.GetSpare(), 2);
    EXPECT_THROW(a.Resize(-1), XRangeException);
}

TEST(XHandleArrayTest, AssignmentCopiesTheElements) {
    XHandleArray<XRect> a;
    a.Add(XRect(1, 2, 3, 4));
    a.Add(XRect(5, 6, 7, 8));
    XHandleArray<XRect> b;
    b.Add(XRect(0, 0, 1, 1));
    b = a;
    EXPECT_EQ(b.GetCount(), 2);
    EXPECT_EQ(*b.ElementAt(1), XRect(5, 6, 7, 8));
    // Different addresses show that the elements were copied, not shared.
    EXPECT_NE(b.ElementAt(0), a.ElementAt(0));
    // Self-assignment must not release the block before copying from it.
    testsupport::AssignToItself(b);
    EXPECT_EQ(b.GetCount(), 2);
    XHandleArray<XRect> c(a);
    EXPECT_EQ(*c.ElementAt(0), XRect(1, 2, 3, 4));
}

TEST(XPtrArrayTest, RemoveAtFirstCutsLargeSpare) {
    int objects[20];
    XPtrArray<int> a(20, -1);
    for (int i = 0; i < 20; ++i) {
        a.SetAt(i, &objects[i]);
    }
    a.Reallocate(20, 30);
    a.RemoveAt(3, 2);
    EXPECT_EQ(a.GetCount(), 18);
    EXPECT_EQ(a.GetSpare(), 4 + 2); // cut to 20 + 4, then two removed
    EXPECT_EQ(a.GetAt(2), &objects[2]);
    // Elements 3 and 4 are gone, so the old element 5 moves down to index 3.
    EXPECT_EQ(a.GetAt(3), &objects[5]);
    EXPECT_EQ(a.GetAt(17), &objects[19]);
    a.RemoveAt(17);
    EXPECT_EQ(a.GetCount(), 17);
    // Index 16 exists, but 16 + 2 passes the count of 17; the range is refused, not shortened.
    EXPECT_THROW(a.RemoveAt(16, 2), XRangeException);
    EXPECT_THROW(a.RemoveAt(-1), XRangeException);
}
