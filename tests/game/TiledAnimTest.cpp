/*
 * Draws a tiled sprite into a blank pixel map and compares every pixel with the expected value, so
 * a missing tile and paint outside the area both fail. The cases share one tile object but get a
 * fresh map each, so nothing painted for one clip can satisfy the next.
 */
#include "game/TiledAnim.h"
#include "framework/media/XPixelMapDrawer.h"
#include "tests/framework/display/LayerTestSupport.h"

#include <gtest/gtest.h>

using layertest::kSmallSpriteId;

namespace {

class TiledAnimTest : public layertest::LayerScene {};

TEST_F(TiledAnimTest, FillsItsAreaWithTilesCutToTheClip) {
    TiledAnim tiles;
    tiles.SetSpriteID(kSmallSpriteId); // 10 x 10, opaque 130
    tiles.SetBounds(XRect(5, 5, 30, 17));
    EXPECT_EQ(tiles.GetBoundsRect(), XRect(5, 5, 30, 17));
    EXPECT_EQ(tiles.GetTileBounds().Width(), 10);
    EXPECT_EQ(tiles.GetTileBounds().Height(), 10);

    // The area is 25 by 12 and a tile 10 by 10, so the last column and row are cut. A clip ending
    // at x 12 cuts the first tile, and one starting at 31 misses the area.
    struct Case {
        XRect clip;
        XRect painted;
    };
    for (const Case &c :
         {Case{XRect(0, 0, 40, 30), XRect(5, 5, 30, 17)},
          Case{XRect(0, 0, 12, 40), XRect(5, 5, 12, 17)}, Case{XRect(31, 0, 40, 30), XRect()}}) {
        auto target = pixeltest::FilledMap(40, 30, 0);
        XPixelMapDrawer drawer(*target);
        tiles.Draw(drawer, c.clip);
        for (int32_t y = 0; y < 30; ++y) {
            for (int32_t x = 0; x < 40; ++x) {
                // Right and bottom are exclusive: x 29 is painted, x 30 is not.
                const bool inside = !c.painted.IsEmpty() && x >= c.painted.left &&
                                    x < c.painted.right && y >= c.painted.top &&
                                    y < c.painted.bottom;
                ASSERT_EQ(pixeltest::PixelAt(*target, x, y), inside ? 130 : 0) << x << "," << y;
            }
        }
    }
}

TEST_F(TiledAnimTest, WithoutASpriteItDrawsNothing) {
    auto target = pixeltest::FilledMap(20, 20, 0);
    XPixelMapDrawer drawer(*target);
    TiledAnim tiles;
    tiles.SetBounds(XRect(0, 0, 20, 20));
    tiles.Draw(drawer, XRect(0, 0, 20, 20));
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            ASSERT_EQ(pixeltest::PixelAt(*target, x, y), 0);
        }
    }
}

} // namespace
