/*
 * Checks where a tiled fill starts and what tiling and plain bitmap draws write into an 8-bit
 * memory surface, read back straight from its vector. Calls with nothing to draw, or nothing to
 * draw on, must return false.
 */
#include "framework/media/BitmapDrawing.h"

#include "framework/media/CDibG.h"
#include "platform/DeviceContext.h"
#include "platform/PaletteDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The first tile lies at the area's corner less the remainder of the origin by the tile size: 35 %
// 16 = 3, so y = 7 - 3 = 4. The remainder keeps its sign, so an origin of -3 gives x = 3.
TEST(BitmapDrawingTest, FirstTileKeepsTheOriginsAlignment) {
    EXPECT_EQ(FirstTilePosition(XRect(5, 0, 50, 50), XPoint(0, 0), XSize(16, 16)), XPoint(5, 0));
    EXPECT_EQ(FirstTilePosition(XRect(5, 0, 50, 50), XPoint(3, 0), XSize(16, 16)), XPoint(2, 0));
    EXPECT_EQ(FirstTilePosition(XRect(0, 7, 50, 50), XPoint(0, 35), XSize(16, 16)), XPoint(0, 4));
    EXPECT_EQ(FirstTilePosition(XRect(0, 0, 9, 9), XPoint(-3, 0), XSize(16, 16)), XPoint(3, 0));
}

TEST(BitmapDrawingTest, TilesCoverTheAreaAndNothingElse) {
    platform::PaletteDisplay::Instance().Reset();
    CDibG::InitDisplay(nullptr);
    std::vector<uint8_t> pixels(20 * 10, 0);
    platform::DeviceContext dc(platform::Surface8{pixels.data(), 20, 10, 20});
    CDibG tile;
    tile.Create(3, 2, nullptr);
    for (int y = 0; y < 2; ++y) {
        // The tile's rows are 11 12 13 and 21 22 23; none is 0, so a 0 on the surface means
        // untouched.
        for (int x = 0; x < 3; ++x) {
            *tile.GetPixelAddress(x, y) = static_cast<uint8_t>(10 * (y + 1) + x + 1);
        }
    }
    ASSERT_TRUE(TileDib(&dc, XRect(5, 1, 12, 6), tile, XPoint(1, 0)));
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 20 + x]; };
    EXPECT_EQ(at(5, 1), 12); // the first tile starts a column left of the area
    EXPECT_EQ(at(6, 1), 13);
    EXPECT_EQ(at(7, 1), 11);
    EXPECT_EQ(at(5, 2), 22);
    EXPECT_EQ(at(5, 3), 12);
    // The tiles start at x = 4, so (11 - 4) % 3 = 1 and (5 - 1) % 2 = 0 pick 12. Right and bottom
    // edges are exclusive: column 12 and row 6 stay 0.
    EXPECT_EQ(at(11, 5), 12);
    EXPECT_EQ(at(4, 1), 0);
    EXPECT_EQ(at(12, 1), 0);
    EXPECT_EQ(at(5, 6), 0);
    EXPECT_EQ(at(5, 0), 0);
    // The context's clip is as it was.
    platform::Region out;
    EXPECT_EQ(dc.GetClipRgn(out), 0);

    EXPECT_FALSE(TileBitmap(&dc, XRect(0, 0, 5, 5), 424242, XPoint(0, 0))); // no such bitmap
    EXPECT_FALSE(DrawBitmapResource(&dc, XPoint(0, 0), 424242, platform::SRCCOPY, nullptr));
    EXPECT_TRUE(DrawBitmap(&dc, XPoint(0, 8), tile, platform::SRCCOPY, nullptr));
    EXPECT_EQ(at(2, 9), 23);
    EXPECT_FALSE(DrawBitmap(nullptr, XPoint(0, 0), tile, platform::SRCCOPY, nullptr));
    CDibG empty;
    EXPECT_FALSE(DrawBitmap(&dc, XPoint(0, 0), empty, platform::SRCCOPY, nullptr));
    CDibG::ResetDisplay();
}
