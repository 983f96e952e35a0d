#include "resources/CursorTable.h"

#include <gtest/gtest.h>

namespace {

using resources::CursorImage;
using resources::FindCursor;

uint8_t At(const CursorImage &image, int32_t x, int32_t y) {
    return image.pixels[static_cast<size_t>(y * image.width + x)];
}

// The column of the drawing's farthest pixel in a direction tells which way a hand points.
int32_t RightmostColumn(const CursorImage &image) {
    int32_t right = -1;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (At(image, x, y) != CursorImage::kClear && x > right) {
                right = x;
            }
        }
    }
    return right;
}

TEST(CursorTableTest, TheFourHandsExistWithTheirHotSpotOnTheDrawing) {
    for (uint32_t id : resources::CursorIds()) {
        const CursorImage image = FindCursor(id);
        ASSERT_FALSE(image.IsEmpty()) << id;
        EXPECT_EQ(image.width, 32);
        EXPECT_EQ(image.height, 32);
        ASSERT_EQ(image.pixels.size(), 32u * 32u);
        EXPECT_NE(At(image, image.hotX, image.hotY), CursorImage::kClear) << id;
    }
    EXPECT_TRUE(FindCursor(1131).IsEmpty());
    EXPECT_TRUE(FindCursor(32512).IsEmpty());
}

TEST(CursorTableTest, TheRightAndLeftHandsPointTheirWay) {
    const CursorImage right = FindCursor(1132);
    const CursorImage left = FindCursor(1133);
    // The hot spot is the fingertip: the drawing's far end on its side.
    EXPECT_EQ(right.hotX, RightmostColumn(right));
    EXPECT_GT(right.hotX, 16);
    EXPECT_LT(left.hotX, 16);
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            ASSERT_EQ(At(left, x, y), At(right, 31 - x, y));
        }
    }
    const CursorImage location = FindCursor(1135);
    EXPECT_EQ(location.hotY, 0); // pointing up
}

} // namespace
