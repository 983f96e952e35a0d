// A picture painted with every easel tool, kept as the easel shows it (zoomed twice) in a PNG
// picture for a person to look at: build/tests/activities/rebus/easel-frames/easel.png, or in
// $HARROW_FRAMES_DIR.

#include "activities/rebus/BrushTracker.h"
#include "activities/rebus/DragTracker.h"
#include "activities/rebus/LineTracker.h"
#include "activities/rebus/OvalTracker.h"
#include "activities/rebus/PaintBrush.h"
#include "activities/rebus/PencilTracker.h"
#include "activities/rebus/RectTracker.h"
#include "tests/activities/rebus/EaselScene.h"
#include "tests/support/FrameSaver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace easeltest;

class EaselFrameTest : public EaselScene {};

TEST_F(EaselFrameTest, APicturePaintedWithEveryToolIsKeptZoomedAsAFrame) {
    PaintBrush brush(40, 3, nullptr);
    {
        PaintCanvas canvas(&Picture());
        canvas.FillRect(0, 0, kPictureWidth, kPictureHeight, 230); // a pale ground
        canvas.FillEllipse(40, 30, 60, 50, 200);
        canvas.FloodFill(1, 1, 240);
    }
    Use<RectTracker>(uint8_t{20}, int16_t{2});
    Stroke({{4, 4}, {20, 10}, {28, 22}});
    Use<OvalTracker>(uint8_t{60}, int16_t{1});
    Stroke({{34, 4}, {62, 26}});
    Use<LineTracker>(uint8_t{0}, int16_t{1});
    Stroke({{2, 52}, {40, 30}, {63, 40}});
    Use<PencilTracker>(uint8_t{120}, int16_t{3});
    Stroke({{6, 30}, {12, 40}, {20, 34}, {26, 46}});
    Use<BrushTracker>(&brush);
    Stroke({{30, 50}, {44, 44}, {56, 52}});
    Use<DragTracker>();
    Stroke({{30, 30}, {31, 31}});

    // The cell shows the picture at twice its size.
    ASSERT_EQ(Zoomed().GetSize(), XSize(kPictureWidth * 2, kPictureHeight * 2));
    EXPECT_EQ(pixeltest::PixelAt(Picture(), 0, 0), 0) << "the drag uncovered the top-left";
    EXPECT_EQ(pixeltest::PixelAt(Picture(), 5, 5), 20) << "the rectangle, moved by the drag";

    window_.Invalidate(window_.GetClientRect());
    window_.Update();
    const auto folder = testsupport::FramesFolder(HARROW_FRAMES_DIR);
    const std::vector<uint8_t> screen = testsupport::SaveFrame(HARROW_FRAMES_DIR, "easel");
    EXPECT_TRUE(std::filesystem::exists(folder / "easel.png"));
    const int32_t screenWidth = platform::PaletteDisplay::Instance().GetSurface().width;
    for (int32_t y = 0; y < kPictureHeight * 2; ++y) {
        for (int32_t x = 0; x < kPictureWidth * 2; ++x) {
            const size_t at = static_cast<size_t>((kCellAt.y + y) * screenWidth + kCellAt.x + x);
            ASSERT_EQ(screen.at(at), pixeltest::PixelAt(Picture(), x / 2, y / 2)) << x << "," << y;
        }
    }
}

} // namespace
