/*
 * Paints value 5 into small zero-filled maps and compares them as rows of text, '#' for a painted
 * pixel and '.' for background. The fixture sets up the display and palette before a test makes
 * its maps. Reading a picture locks the map itself, pixel by pixel.
 */
#include "framework/media/PixMapLines.h"

#include "framework/media/XPixelMap.h"
#include "tests/framework/media/PixelMapTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using pixeltest::FilledMap;

namespace {

class PixMapLinesTest : public ::testing::Test {
protected:
    static std::vector<std::string> Picture(XPixelMap &map) { return pixeltest::Picture(map, 5); }

    pixeltest::DisplayPalette display_{pixeltest::SpreadColours()};
};

using Rows = std::vector<std::string>;

} // namespace

TEST_F(PixMapLinesTest, LinesDrawBothEndsWithinTheMapAndTheClip) {
    auto map = FilledMap(5, 3);
    DrawLineInPixMap(*map, {2, 2}, {2, 2}, 5, true, nullptr);
    EXPECT_EQ(Picture(*map), (Rows{".....", ".....", "..#.."}));
    auto slope = FilledMap(5, 3);
    // The exact heights at x = 0, 1, 2, 3 are 0, 1/3, 2/3 and 1; rounded, they put two pixels in
    // each row.
    DrawLineInPixMap(*slope, {0, 0}, {3, 1}, 5, true, nullptr);
    EXPECT_EQ(Picture(*slope), (Rows{"##...", "..##.", "....."}));

    auto clipped = FilledMap(6, 2);
    // The right edge is exclusive, so columns 2 and 3 remain; the bottom of 9 reaches past the
    // map's two rows.
    const XRect clip(2, 0, 4, 9);
    DrawLineInPixMap(*clipped, {-50, 1}, {70, 1}, 5, true, &clip);
    EXPECT_EQ(Picture(*clipped)[1], "..##..");
    const XRect away(10, 10, 20, 20);
    DrawLineInPixMap(*clipped, {0, 0}, {5, 0}, 5, true, &away);
    EXPECT_EQ(Picture(*clipped)[0], "......");
    DrawLineInPixMap(*clipped, {0, 0}, {5, 0}, 5, false, nullptr); // not locked: not drawn
    EXPECT_EQ(Picture(*clipped)[0], "......");
    {
        XLocker lock(*clipped);
        DrawLineInPixMap(*clipped, {0, 0}, {5, 0}, 5, false, nullptr);
    }
    EXPECT_EQ(Picture(*clipped)[0], "######");
}

TEST_F(PixMapLinesTest, FramesAreDrawnInwardRingByRing) {
    auto map = FilledMap(6, 6);
    DrawFrameInPixMap(*map, XRect(0, 0, 6, 6), 5, 2, nullptr);
    EXPECT_EQ(Picture(*map), (Rows{"######", "######", "##..##", "##..##", "######", "######"}));
    auto half = FilledMap(6, 4);
    const XRect clip(0, 0, 3, 4);
    // The left edge falls on column -1, off the map, and the right on column 5, outside the clip:
    // only top and bottom show.
    DrawFrameInPixMap(*half, XRect(-1, 0, 6, 4), 5, 1, &clip);
    EXPECT_EQ(Picture(*half), (Rows{"###...", "......", "......", "###..."}));

    struct Sprite : MPixMapSprite {
        struct Lock : XLockable {
            void DoLock(void *) override { ++locks; }
            void DoUnlock() override {}
            int locks = 0;
        } lock;
        std::unique_ptr<XPixelMap> map = FilledMap(4, 4);
        XLockable &GetSpriteLock() override { return lock; }
        XPixelMap *GetSpritePixelMap() override { return map.get(); }
    } sprite;
    DrawFrameInSprite(sprite, XRect(0, 0, 4, 4), 5, 1, nullptr);
    // The sprite's lock is separate from its map's; drawing must take it and give it back.
    EXPECT_EQ(sprite.lock.locks, 1);
    EXPECT_FALSE(sprite.lock.IsLocked());
    EXPECT_EQ(Picture(*sprite.map), (Rows{"####", "#..#", "#..#", "####"}));
}
