#include "framework/media/TranslucentBlend.h"

#include "framework/media/CPalId.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XPixelMap.h"
#include "tests/framework/media/PixelMapTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using pixeltest::FilledMap;
using pixeltest::PixelAt;
using pixeltest::SetPixel;

namespace {

class TranslucentBlendTest : public ::testing::Test {
protected:
    // The blend table is program-wide: each test starts with none built.
    void SetUp() override { ResetBlendTable(); }

    pixeltest::DisplayPalette display_{pixeltest::SpreadColours()};
};

} // namespace

TEST_F(TranslucentBlendTest, BlendTableMixesColoursAndIsBuiltOncePerPaletteAndOpacity) {
    auto source = FilledMap(4, 3, 249); // static red
    auto dest = FilledMap(4, 3, 252);   // static blue
    const int32_t builds = GetBlendTableBuildCount();
    BlendPixMapAt(*source, *dest, {0, 0}, 0.4f);
    EXPECT_EQ(GetBlendTableBuildCount(), builds + 1);
    const uint8_t mixed = FindNearestDisplayIndex(XRGBColor(102, 0, 153));
    EXPECT_EQ(GetBlendTableEntry(249, 252), mixed);
    EXPECT_EQ(PixelAt(*dest, 0, 0), mixed);
    EXPECT_EQ(PixelAt(*dest, 3, 2), mixed);

    BlendPixMapAt(*source, *dest, {0, 0}, 0.4f); // same palette and opacity: no rebuild
    EXPECT_EQ(GetBlendTableBuildCount(), builds + 1);
    EXPECT_EQ(PixelAt(*dest, 1, 1), GetBlendTableEntry(249, mixed));

    BlendPixMapAt(*source, *dest, {0, 0}, 0.5f);
    EXPECT_EQ(GetBlendTableBuildCount(), builds + 2);

    std::vector<uint8_t> rgb(768, 0);
    rgb[3 * 100] = 200;
    CPalId other;
    other.SetRGBColors(rgb.data());
    SetDisplayPalette(&other); // new display colours: rebuilt
    BlendPixMapAt(*source, *dest, {0, 0}, 0.5f);
    EXPECT_EQ(GetBlendTableBuildCount(), builds + 3);
}

TEST_F(TranslucentBlendTest, NearlyOpaqueCopiesPlainly) {
    auto source = FilledMap(3, 3, 40);
    auto dest = FilledMap(5, 5, 7);
    const int32_t builds = GetBlendTableBuildCount();
    for (float opacity : {1.0f, 0.995f, 1.005f}) {
        BlendPixMapAt(*source, *dest, {1, 1}, opacity);
    }
    EXPECT_EQ(GetBlendTableBuildCount(), builds);
    EXPECT_EQ(PixelAt(*dest, 1, 1), 40);
    EXPECT_EQ(PixelAt(*dest, 3, 3), 40);
    EXPECT_EQ(PixelAt(*dest, 4, 4), 7);
}

TEST_F(TranslucentBlendTest, PartialBlendsLineUpFromTheRectanglesCorners) {
    auto source = FilledMap(4, 4, 0);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            SetPixel(*source, x, y, static_cast<uint8_t>(20 + 4 * y + x));
        }
    }
    auto dest = FilledMap(6, 5, 252);
    // The source rectangle starts off the map: its first column and row are cut, and the rest
    // keep their places relative to the destination rectangle at (3, 2).
    BlendPixMapRect(*source, XRect(-1, -1, 3, 3), *dest, XRect(3, 2, 7, 6), 0.4f);
    EXPECT_EQ(PixelAt(*dest, 3, 2), 252);
    EXPECT_EQ(PixelAt(*dest, 4, 3), GetBlendTableEntry(20, 252)); // source (0, 0)
    EXPECT_EQ(PixelAt(*dest, 5, 4), GetBlendTableEntry(25, 252)); // source (1, 1)
    EXPECT_EQ(PixelAt(*dest, 2, 3), 252);
    // Rectangles outside either map blend nothing.
    BlendPixMapRect(*source, XRect(10, 10, 20, 20), *dest, XRect(0, 0, 6, 5), 0.4f);
    BlendPixMapRect(*source, XRect(0, 0, 4, 4), *dest, XRect(-9, -9, -5, -5), 0.4f);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 252);
}
