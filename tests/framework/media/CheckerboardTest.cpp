/*
 * Masks a 2 x 2 map filled with 9: pixels whose x + y is even keep their value, and the odd ones
 * become 0.
 */
#include "framework/media/Checkerboard.h"

#include "framework/media/XPixelMap.h"
#include "tests/framework/media/PixelMapTestSupport.h"

#include <gtest/gtest.h>

using pixeltest::FilledMap;
using pixeltest::PixelAt;

TEST(CheckerboardTest, CheckerboardClearsEveryOtherPixel) {
    auto map = FilledMap(2, 2, 9);
    MaskCheckerboard(*map);
    EXPECT_EQ(PixelAt(*map, 0, 0), 9);
    EXPECT_EQ(PixelAt(*map, 1, 0), 0);
    EXPECT_EQ(PixelAt(*map, 0, 1), 0);
    EXPECT_EQ(PixelAt(*map, 1, 1), 9);
}
