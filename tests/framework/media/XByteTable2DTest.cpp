/*
 * Checks that a byte table stores its entries row by row and that assignment takes over the size
 * but copies the bytes into a separate buffer.
 */
#include "framework/media/XByteTable2D.h"

#include "tests/support/SelfAssign.h"

#include <gtest/gtest.h>

TEST(XByteTable2DTest, EntriesAndAssignmentCopies) {
    XByteTable2D a(3, 2);
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            *a.Entry(c, r) = static_cast<uint8_t>(10 * r + c);
        }
    }
    // Column 2 of row 1 lies at 1 * 3 + 2 = 5.
    EXPECT_EQ(a.Entry(2, 1), a.Entry(0, 0) + 5);
    XByteTable2D b(1, 1);
    b = a;
    EXPECT_EQ(b.GetWidth(), 3);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_EQ(*b.Entry(1, 1), 11);
    EXPECT_FALSE(b.SharesBytesWith(a));
    *a.Entry(1, 1) = 99;
    EXPECT_EQ(*b.Entry(1, 1), 11);
    const uint8_t *before = b.Entry(0, 0);
    testsupport::AssignToItself(b);
    EXPECT_EQ(b.Entry(0, 0), before);
    // A negative width counts as zero.
    XByteTable2D none(-4, 7);
    EXPECT_EQ(none.GetWidth(), 0);
}
