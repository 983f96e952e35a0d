/*
 * Checks how a brush turns mask coverage into palette indexes, first through its colour tables,
 * then for single pixels, and last through a canvas that stamps the mask on a map. Coverage runs
 * from 0, no paint, to 11, full paint. The expected indexes are entries of the module's colour
 * table, so the module is opened before a brush is made.
 */
#include "activities/rebus/easel/PaintBrush.h"

#include "activities/rebus/easel/PaintCanvas.h"
#include "tests/text/TextModuleTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The module's colours are a grey ramp with blue (0, 0, 250) at 40.
constexpr uint8_t kBlue = 40;

class PaintBrushTest : public textmodtest::TextModuleScene {
protected:
    void SetUp() override {
        TextModuleScene::SetUp();
        OpenModule();
    }
};

TEST_F(PaintBrushTest, ColourTablesScaleInFixedPointAndBlendWithWhite) {
    const PaintBrush brush(kBlue, 1, nullptr);
    // 250 x 22937 / 65536 = 87.49; the white part is 255 x 42599 / 65536 = 165.75.
    EXPECT_EQ(brush.GetLevelColor(5), XRGBColor(0, 0, 87));
    EXPECT_EQ(brush.GetLevelColor(0), XRGBColor(0, 0, 0));
    EXPECT_EQ(brush.GetLevelColor(11), XRGBColor(0, 0, 250));
    // (165, 165, 252) lies nearest grey 194.
    EXPECT_EQ(brush.GetWhiteBlend(5), 194);
    EXPECT_EQ(brush.GetWhiteBlend(0), 255) << "no paint: white";
    EXPECT_EQ(brush.GetWhiteBlend(11), kBlue);
}

// The order of the checks decides the result. A blank pixel under coverage 0 has to stay 0,
// although the white blend for level 0 is 255; looking up the blend first would turn the blank
// corners of each stamp into white paint.
TEST_F(PaintBrushTest, PixelColoursFollowCoverageInOrder) {
    const PaintBrush brush(kBlue, 1, nullptr);
    const struct {
        int32_t row, column;
        uint8_t existing, expected;
        const char *why;
    } cases[] = {
        {0, 1, 0, 194, "coverage 5 on blank gives white blend 5"},
        {0, 0, kBlue, kBlue, "the current colour stays, even where the mask is 0"},
        {0, 0, 100, 100, "coverage 0 leaves any pixel"},
        {0, 0, 0, 0, "coverage 0 leaves a blank pixel"},
        {1, 1, 100, kBlue, "full coverage paints the colour"},
        // (0, 0, 87) plus 100 x 42599 / 65536 = 65 per channel: (65, 65, 152), nearest grey 94.
        {0, 1, 100, 94, "partial coverage blends with the pixel"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(brush.PixelColor(c.row, c.column, c.existing), c.expected) << c.why;
    }
}

TEST_F(PaintBrushTest, ShapesSetMaskSizeAndHotspot) {
    PaintBrush brush(kBlue, 1, nullptr);
    const struct {
        int32_t shape, side, hotspot;
    } cases[] = {{2, 6, 2}, {3, 8, 3}, {4, 12, 5}, {0, 12, 5}, {5, 12, 5}, {1, 4, 1}};
    // One brush goes through all the shapes, with the smallest last, so a size or hotspot left
    // over from the shape before would show.
    for (const auto &c : cases) {
        brush.SetShape(c.shape);
        EXPECT_EQ(brush.GetSize(), XSize(c.side, c.side)) << c.shape;
        EXPECT_EQ(brush.GetHotspot(), XPoint(c.hotspot, c.hotspot)) << c.shape;
    }
    // The loop ends on shape 1, whose mask is only 4 x 4, so the large mask must be set again
    // before row and column 5 are asked for.
    brush.SetShape(4);
    // The large mask's centre row and corner.
    EXPECT_EQ(brush.PixelColor(5, 5, 100), kBlue);
    EXPECT_EQ(brush.PixelColor(0, 0, 100), 100);
}

TEST_F(PaintBrushTest, StampsAtTheEdgesPaintOnlyTheCellsInsideTheMap) {
    PaintBrush brush(kBlue, 1, nullptr);
    auto map = pixeltest::FilledMap(6, 6, 0);
    {
        PaintCanvas canvas(map.get());
        canvas.SetBrush(&brush);
        // With hotspot (1, 1) the 4 x 4 mask starts at (-1, -1), so its first row and column fall
        // off the map and mask cell (1, 1) paints pixel (0, 0).
        canvas.StampBrush(0, 0);
        // Here the mask starts at (4, 4), and only its first two rows and columns are inside. Its
        // corner has coverage 0, which leaves (4, 4) blank.
        canvas.StampBrush(5, 5);
    }
    const uint8_t b = kBlue;
    const uint8_t w = 194;
    EXPECT_EQ(pixeltest::Pixels(*map), (std::vector<uint8_t>{b, b, w, 0, 0, 0, //
                                                             b, b, w, 0, 0, 0, //
                                                             w, w, 0, 0, 0, 0, //
                                                             0, 0, 0, 0, 0, 0, //
                                                             0, 0, 0, 0, 0, w, //
                                                             0, 0, 0, 0, w, b}));
}

} // namespace
