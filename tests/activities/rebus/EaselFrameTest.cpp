// A picture painted with every easel tool, kept as the easel shows it (zoomed twice) in a PNG
// picture for a person to look at: build/tests/activities/rebus/easel-frames/easel.png, or in
// $HARROW_FRAMES_DIR. The whole easel over a plain pane is kept the same way with a painted
// picture (easel-open.png) and with its sound dialog in the middle of a take
// (easel-recording.png).

#include "activities/rebus/dialogs/SoundRecordDialog.h"
#include "activities/rebus/easel/BrushTracker.h"
#include "activities/rebus/easel/DragTracker.h"
#include "activities/rebus/easel/DrawingTextBox.h"
#include "activities/rebus/easel/LineTracker.h"
#include "activities/rebus/easel/OvalTracker.h"
#include "activities/rebus/easel/PaintBrush.h"
#include "activities/rebus/easel/PencilTracker.h"
#include "activities/rebus/easel/RectTracker.h"
#include "game/FWButton.h"
#include "tests/activities/rebus/EaselScene.h"
#include "tests/support/FrameSaver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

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

class ArtEaselFrameTest : public ArtEaselScene {
protected:
    // Draws the whole screen and keeps it as `name`.png; answers its pixels.
    std::vector<uint8_t> Keep(const std::string &name) {
        Pane()->Update();
        window_.Invalidate(window_.GetClientRect());
        window_.Update();
        const std::vector<uint8_t> screen = testsupport::SaveFrame(HARROW_FRAMES_DIR, name);
        EXPECT_TRUE(std::filesystem::exists(testsupport::FramesFolder(HARROW_FRAMES_DIR) /
                                            (name + ".png")));
        return screen;
    }
    static uint8_t At(const std::vector<uint8_t> &screen, XPoint p) {
        const int32_t width = platform::PaletteDisplay::Instance().GetSurface().width;
        return screen.at(static_cast<size_t>(p.y * width + p.x));
    }
    // Paints a house with the easel's own tools on picture 0, and a sun on picture 1.
    void PaintAHouse() {
        Press(ArtistEasle::kRectangleTool);
        Stroke({{12, 24}, {50, 50}});
        Click(SwatchAt(3, 2));
        RunPostedCallbacks();
        Press(ArtistEasle::kLineTool);
        Stroke({{10, 24}, {31, 6}});
        Stroke({{31, 6}, {52, 24}});
        Click(SwatchAt(8, 4));
        RunPostedCallbacks();
        Press(ArtistEasle::kFillTool);
        Click(Canvas({30, 36}));
        RunPostedCallbacks();
        Press(ArtistEasle::kOvalTool);
        ClickThumbnail(1);
        Stroke({{40, 4}, {60, 24}});
    }
};

TEST_F(ArtEaselFrameTest, TheEaselWithAPaintedPictureIsKeptAsAFrame) {
    Open();
    PaintAHouse();
    ClickThumbnail(0);
    const std::vector<uint8_t> screen = Keep("easel-open");
    // The canvas shows picture 0 twice as large, the blank colour letting the face through.
    XPixelMap &picture = Picture(0);
    for (int32_t y = 0; y < 112; ++y) {
        for (int32_t x = 0; x < 132; ++x) {
            const uint8_t pixel = pixeltest::PixelAt(picture, x / 2, y / 2);
            ASSERT_EQ(At(screen, ArtistEasleCell::kHome + XPoint(x, y)), pixel == 0 ? 250 : pixel)
                << x << "," << y;
        }
    }
    EXPECT_EQ(At(screen, ArtistEasleCell::ThumbnailAt(1) + XPoint(50, 4)), Swatch(8, 4))
        << "the sun's thumbnail";
}

// Text being typed on the easel stands inside its checkered frame with a blank column either
// side: the frame keeps its pattern and no letter, not even a j's hook, reaches the column next to
// it (easel-text.png).
TEST_F(ArtEaselFrameTest, TypedTextStandsClearOfItsCheckeredFrame) {
    Open();
    DrawingTextBox *box = OpenTextBox({10, 20});
    ASSERT_NE(box, nullptr);
    for (const char c : std::string("jug")) {
        XEvent key = layouttest::Key(c, c);
        Pane()->HandleKeyDown(&key);
    }
    ASSERT_EQ(std::string(box->GetText().ToXString().CStr()), "jug");
    const std::vector<uint8_t> screen = Keep("easel-text");
    const XRect bounds = box->GetBoundsRect();
    const int32_t frame = box->GetFrameWidth();
    std::string offenders;
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
        for (int32_t x = bounds.left; x < bounds.right; ++x) {
            const int32_t across = std::min(x - bounds.left, bounds.right - 1 - x);
            const int32_t down = std::min(y - bounds.top, bounds.bottom - 1 - y);
            const uint8_t pixel = At(screen, XPoint(x, y));
            uint8_t expected = pixel;
            if (std::min(across, down) < frame) {
                const bool even = (x - bounds.left + y - bounds.top) % 2 == 0;
                expected = even ? box->GetWhite() : box->GetBlack();
            } else if (across < frame + DrawingTextBox::kTextGap) {
                expected = box->GetWhite();
            }
            if (pixel != expected && offenders.size() < 200) {
                offenders +=
                    " " + std::to_string(x - bounds.left) + "," + std::to_string(y - bounds.top);
            }
        }
    }
    EXPECT_EQ(offenders, "") << "ink on the frame or the column beside it:";
}

TEST_F(ArtEaselFrameTest, TheRecordingDialogMidTakeIsKeptAsAFrame) {
    Open();
    PaintAHouse();
    Press(ArtistEasle::kRecord);
    SoundRecordDialog *dialog = Easel().GetSoundDialog();
    ASSERT_NE(dialog, nullptr);
    Click(dialog->GetRecordButton()->GetPosition() + XPoint(5, 5));
    RunPostedCallbacks();
    for (int i = 0; i < 40; ++i) {
        capturetest::Speak(10, 8000);
        RunFor(10);
    }
    ASSERT_TRUE(dialog->IsRecording());
    const XRect meter = dialog->GetMeter();
    EXPECT_GT(meter.Width(), 40);
    EXPECT_LT(meter.Width(), SoundRecordDialog::kBar.Width());
    const std::vector<uint8_t> screen = Keep("easel-recording");
    const uint8_t bar = At(screen, meter.TopLeft());
    EXPECT_NE(bar, 80) << "the bar is drawn over the face";
    EXPECT_EQ(At(screen, XPoint(meter.right - 1, meter.bottom - 1)), bar);
    EXPECT_EQ(At(screen, XPoint(meter.right + 1, meter.top)), 80) << "the rest of the bar is bare";
    Click(dialog->GetCancelButton()->GetPosition() + XPoint(5, 5));
    RunPostedCallbacks();
}

} // namespace
