/*
 * Checks the pixel buffer behind an XPixelMap: when its addresses are available, what counts as
 * transparent, and how cloning, copying and resizing treat the pixels. The tests write known
 * values through the pixel addresses under a lock, run one operation and read single pixels back.
 * Each test runs once for either row order, and as it speaks only of (x, y) positions the same
 * expectations hold for both.
 */
#include "framework/media/XPixelMap.h"

#include "framework/media/CDibG.h"
#include "platform/PaletteDisplay.h"

#include <gtest/gtest.h>

namespace {

// Both row orders of the buffer: bottom-up before the display is set up, top-down after.
class XPixelMapTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        platform::PaletteDisplay::Instance().Reset(16, 8);
        if (GetParam()) {
            CDibG::InitDisplay(nullptr);
        }
    }
    // The palette display is one shared instance and the display setup outlives a map, so both are
    // undone here, whichever order was tested. Otherwise a top-down run would carry over into the
    // next bottom-up one.
    void TearDown() override {
        CDibG::ResetDisplay();
        platform::PaletteDisplay::Instance().Reset();
    }

    // Pixel (x, y) = 10 y + x + 1 through the pixel addresses.
    static void Number(XPixelMap &map) {
        // Adding 1 keeps 0, the transparent value, out of the numbering. Values stay distinct for
        // maps up to 10 wide; the largest used here is 39, at (8, 3).
        XLocker lock(map);
        for (int32_t y = 0; y < map.GetHeight(); ++y) {
            for (int32_t x = 0; x < map.GetWidth(); ++x) {
                *map.GetPixelAddress(x, y) = static_cast<uint8_t>(10 * y + x + 1);
            }
        }
    }
    static uint8_t At(XPixelMap &map, int32_t x, int32_t y) {
        // Without the lock the address would be null. The byte is returned by value, so it stays
        // valid after the lock ends.
        XLocker lock(map);
        return *map.GetPixelAddress(x, y);
    }
};

} // namespace

TEST_P(XPixelMapTest, AddressesOnlyWhileLockedAndPurgeableOnlyWhileNot) {
    XPixelMap map(XSize(10, 10));
    EXPECT_EQ(map.GetSize(), XSize(10, 10));
    EXPECT_EQ(map.GetBounds(), XRect(0, 0, 10, 10));
    // Rows are padded to a multiple of 4 bytes: 10 pixels take 12, and 10 rows make 120.
    EXPECT_EQ(map.GetRowBytes(), 12);
    EXPECT_EQ(map.MemorySize(), 120);
    EXPECT_EQ(map.GetBitsSize(), 120);
    EXPECT_TRUE(map.IsPurgeable());
    EXPECT_EQ(map.GetPixelAddress(0, 0), nullptr);
    EXPECT_EQ(map.GetBits(), nullptr);
    EXPECT_EQ(map.GetPixelRows().bits, nullptr);
    {
        // The lock lasts to the end of this block, after which the map may be purged again.
        XLocker lock(map);
        EXPECT_FALSE(map.IsPurgeable());
        ASSERT_NE(map.GetBits(), nullptr);
        EXPECT_EQ(map.GetPixelAddress(3, 2), map.GetDib()->GetPixelAddress(3, 2));
        // The decoder's view of the rows steps from row to row whichever way they run.
        const XPixelRows rows = map.GetPixelRows();
        EXPECT_EQ(rows.bits + 2 * rows.rowStep + 3, map.GetPixelAddress(3, 2));
        EXPECT_EQ(rows.width, 10);
        EXPECT_EQ(rows.height, 10);
    }
    EXPECT_TRUE(map.IsPurgeable());
}

TEST_P(XPixelMapTest, TransparencyIsPixelValueZeroAlsoAtAScaledPoint) {
    XPixelMap map(XSize(100, 50));
    {
        XLocker lock(map);
        // Filled row by row, since only the pixels within one row are sure to follow each other
        // upwards in memory.
        for (int32_t y = 0; y < 50; ++y) {
            std::fill_n(map.GetPixelAddress(0, y), 100, uint8_t{7});
        }
        *map.GetPixelAddress(99, 49) = 0;
        *map.GetPixelAddress(4, 3) = 0;
    }
    EXPECT_TRUE(map.IsTransparentAt(XPoint(99, 49)));
    EXPECT_FALSE(map.IsTransparentAt(XPoint(98, 49)));
    // Shown at twice the size, (199, 99) is the map's (99, 49); at its own size the point itself.
    EXPECT_TRUE(map.IsTransparentAtScaled(XPoint(199, 99), XSize(200, 100)));
    // 197 * 100 / 200 is 98.5, which is cut to 98, so the neighbour of the transparent pixel is
    // hit.
    EXPECT_FALSE(map.IsTransparentAtScaled(XPoint(197, 99), XSize(200, 100)));
    EXPECT_TRUE(map.IsTransparentAtScaled(XPoint(4, 3), XSize(100, 50)));
    EXPECT_FALSE(map.IsTransparentAtScaled(XPoint(5, 3), XSize(100, 50)));
}

TEST_P(XPixelMapTest, CloneIsAnIndependentCopy) {
    XPixelMap map(XSize(7, 5));
    Number(map);
    std::unique_ptr<XPixelMap> copy = map.Clone();
    ASSERT_EQ(copy->GetSize(), XSize(7, 5));
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 7; ++x) {
            ASSERT_EQ(At(*copy, x, y), At(map, x, y));
        }
    }
    {
        // Written after the copy was made: the copy must keep 10 * 2 + 2 + 1 = 23.
        XLocker lock(map);
        *map.GetPixelAddress(2, 2) = 99;
    }
    EXPECT_EQ(At(*copy, 2, 2), 23);
}

TEST_P(XPixelMapTest, CopiesPassTheLowThreeFlagsToTheBuffer) {
    XPixelMap source(XSize(4, 3));
    Number(source);
    {
        XLocker lock(source);
        *source.GetPixelAddress(1, 0) = 0;
    }
    XPixelMap dest(XSize(8, 6));
    {
        XLocker lock(dest);
        for (int32_t y = 0; y < 6; ++y) {
            std::fill_n(dest.GetPixelAddress(0, y), 8, uint8_t{50});
        }
    }
    // Transparent and mirrored, with a bit above the three ignored.
    source.CopyRect(XSize(4, 3), dest, XPoint(2, 1), nullptr, 8 | 2 | 1);
    EXPECT_EQ(At(dest, 2, 1), 4);  // (3, 0) mirrored
    EXPECT_EQ(At(dest, 4, 1), 50); // (1, 0) is 0: left alone
    EXPECT_EQ(At(dest, 5, 3), 21); // (0, 2)
    EXPECT_EQ(At(dest, 1, 1), 50);

    // A clip in destination coordinates.
    const XRect clip(0, 0, 8, 2);
    // Without flags the copy goes to the top left corner and is opaque. The clip ends before row
    // 2, so (0, 2) keeps its 50 instead of taking 21.
    source.CopyTo(dest, &clip, 0);
    EXPECT_EQ(At(dest, 1, 1), 12);
    EXPECT_EQ(At(dest, 0, 2), 50);

    // Scaled: 4 x 3 to 8 x 6 doubles each pixel.
    source.CopyBits(source.GetBounds(), dest, dest.GetBounds(), nullptr, 0);
    // Halving (7, 5) and (6, 4) gives source (3, 2) for both, whose value is 24.
    EXPECT_EQ(At(dest, 7, 5), 24);
    EXPECT_EQ(At(dest, 6, 4), 24);
}

TEST_P(XPixelMapTest, ResizeGivesANewBufferOfTheNewSize) {
    XPixelMap map(XSize(3, 3));
    map.Resize(XSize(9, 4));
    EXPECT_EQ(map.GetSize(), XSize(9, 4));
    EXPECT_EQ(map.GetRowBytes(), 12);
    // Numbering again after the resize shows that the whole new area can be addressed, down to its
    // last pixel.
    Number(map);
    EXPECT_EQ(At(map, 8, 3), 39);
}

// Bool() supplies false and true, and the function turns them into readable test name endings.
INSTANTIATE_TEST_SUITE_P(RowOrders, XPixelMapTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &test) {
                             return test.param ? "TopDown" : "BottomUp";
                         });
