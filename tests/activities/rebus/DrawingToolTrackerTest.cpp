/*
 * Drives the easel's drawing trackers with scripted mouse strokes and compares the pixels they
 * leave. A test first tells the fake cell which tracker to make, through Use or the cell's maker;
 * the press then creates it, moves feed it points, and the release ends it. Expected pictures are
 * painted directly with PaintCanvas on a copy of the starting picture, so that copy must be taken
 * before the stroke. The zoomed view is checked along with the picture, because a tracker has to
 * keep the two in step.
 */
#include "activities/rebus/easel/DrawingToolTracker.h"

#include "activities/rebus/easel/BrushTracker.h"
#include "activities/rebus/easel/ColorSelectionTracker.h"
#include "activities/rebus/easel/DragTracker.h"
#include "activities/rebus/easel/LineTracker.h"
#include "activities/rebus/easel/OvalTracker.h"
#include "activities/rebus/easel/PaintBrush.h"
#include "activities/rebus/easel/PaintCanvas.h"
#include "activities/rebus/easel/PencilTracker.h"
#include "activities/rebus/easel/RectTracker.h"
#include "tests/activities/rebus/EaselScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace easeltest;

constexpr uint8_t kRed = 20;
// Differs from both the blank colour 0 and the tool's colour, so a pixel shows whether it is old
// paint, new paint or neither.
constexpr uint8_t kOld = 90;

class DrawingToolTrackerTest : public EaselScene {
protected:
    // The starting picture: a block of kOld at (30, 20)-(36, 26).
    void PaintOldBlock() {
        PaintCanvas canvas(&Picture());
        canvas.FillRect(30, 20, 36, 26, kOld);
    }
    // The starting picture with `op` painted on it.
    std::unique_ptr<XPixelMap> Reference(const std::function<void(PaintCanvas &)> &op) {
        // Works on a clone, so the picture the tracker is about to paint on stays untouched.
        auto map = Picture().Clone();
        PaintCanvas canvas(map.get());
        op(canvas);
        return map;
    }
    bool PictureIs(XPixelMap &expected) {
        PaintCanvas canvas(&Picture());
        return canvas.IsSameAs(&expected);
    }
    // The cell shows the picture zoomed twice.
    bool CellShowsThePicture() {
        // Starts as a single pixel; its real size comes from ZoomUpFrom.
        auto zoomed = pixeltest::FilledMap(1, 1, 0);
        PaintCanvas canvas(zoomed.get());
        canvas.ZoomUpFrom(Picture(), kZoom);
        return canvas.IsSameAs(&Zoomed());
    }
};

TEST_F(DrawingToolTrackerTest, EachToolPaintsItsStrokeAndTheCellShowsItZoomed) {
    PaintBrush brush(40, 2, nullptr);
    const XPoint a(10, 8);
    const XPoint b(25, 30);
    struct Case {
        const char *tool;
        std::function<void()> use;
        std::function<void(PaintCanvas &)> expected;
    };
    // The stroke goes from a through (40, 8) to b. Pencil and brush keep all three points,
    // beginning with a dot at a. Line, rectangle and oval expect just a and b, so the shape drawn
    // at the middle point must be gone. For the drag, b - a is (15, 22), which takes the block
    // from (30, 20)-(36, 26) to (45, 42)-(51, 48).
    const Case cases[] = {
        {"pencil", [&] { Use<PencilTracker>(kRed, int16_t{2}); },
         [&](PaintCanvas &c) {
             c.DrawLine(a.x, a.y, a.x, a.y, kRed, 2, false);
             c.DrawLine(a.x, a.y, 40, 8, kRed, 2, false);
             c.DrawLine(40, 8, b.x, b.y, kRed, 2, false);
         }},
        {"line", [&] { Use<LineTracker>(kRed, int16_t{1}); },
         [&](PaintCanvas &c) { c.DrawLine(a.x, a.y, b.x, b.y, kRed, 1, false); }},
        {"rectangle", [&] { Use<RectTracker>(kRed, int16_t{3}); },
         [&](PaintCanvas &c) { c.FrameRect(a.x, a.y, b.x, b.y, kRed, 3); }},
        {"oval", [&] { Use<OvalTracker>(kRed, int16_t{1}); },
         [&](PaintCanvas &c) { c.FrameEllipse(a.x, a.y, b.x, b.y, kRed, 1); }},
        {"brush", [&] { Use<BrushTracker>(&brush); },
         [&](PaintCanvas &c) {
             c.SetBrush(&brush);
             c.DrawLine(a.x, a.y, a.x, a.y, 0, 1, true);
             c.DrawLine(a.x, a.y, 40, 8, 0, 1, true);
             c.DrawLine(40, 8, b.x, b.y, 0, 1, true);
         }},
        // The picture follows the pointer: the block moves by b - a, and what it leaves is blank.
        {"drag", [&] { Use<DragTracker>(); },
         [&](PaintCanvas &c) {
             c.Clear(0);
             c.FillRect(30 + 15, 20 + 22, 36 + 15, 26 + 22, kOld);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        // All cases share one picture, so it is cleared and given its block again before the
        // reference is cloned from it.
        PaintCanvas(&Picture()).Clear(0);
        PaintOldBlock();
        auto expected = Reference(c.expected);
        c.use();
        Stroke({a, XPoint(40, 8), b});
        EXPECT_TRUE(PictureIs(*expected));
        EXPECT_TRUE(CellShowsThePicture());
        EXPECT_EQ(XBaseTracker::GetCurrentTracker(), nullptr) << "deleted at the release";
        // One stroke posts one command, however many points it had.
        EXPECT_EQ(Posted(), (std::vector<int32_t>{599000}));
    }
}

TEST_F(DrawingToolTrackerTest, RubberBandsRedrawFromThePictureAsItWasAtThePress) {
    PaintOldBlock();
    Use<LineTracker>(kRed, int16_t{1});
    Down(Over({5, 5}));
    Move(Over({60, 50}));
    // From (5, 5) to (60, 50) the line falls 45 over 55 pixels; at x = 33 that is 28 * 45 / 55,
    // about 23 below 5, so y = 28.
    EXPECT_EQ(pixeltest::PixelAt(Picture(), 33, 28), kRed) << "the diagonal crosses the block";
    Move(Over({60, 5}));
    // The diagonal is gone, the block is whole again, and the new line stands.
    EXPECT_EQ(pixeltest::PixelAt(Picture(), 33, 28), 0);
    EXPECT_EQ(pixeltest::PixelAt(Picture(), 32, 22), kOld);
    EXPECT_EQ(pixeltest::PixelAt(Picture(), 40, 5), kRed);
    // Picture pixel (40, 5) covers zoomed pixels (80, 10) to (81, 11); the far corner shows that
    // the whole block was drawn.
    EXPECT_EQ(pixeltest::PixelAt(Zoomed(), 81, 11), kRed) << "the zoomed view follows each step";
    Up(Over({60, 5}));
}

// A line tool that counts its steps.
class CountingTracker : public LineTracker {
public:
    using LineTracker::LineTracker;
    void PaintStep(const XPoint &p) override {
        steps.push_back(p);
        LineTracker::PaintStep(p);
    }
    // Static because the tracker is made by the cell and deleted at the release, while the steps
    // are read afterwards. The test therefore clears it first.
    static inline std::vector<XPoint> steps;
};

TEST_F(DrawingToolTrackerTest, MovesWithinOnePicturePixelPaintNothing) {
    CountingTracker::steps.clear();
    Use<CountingTracker>(kRed, int16_t{1});
    Down(Over({7, 7}));
    // The extra 1 moves the pointer by one zoomed pixel but stays on picture pixel (7, 7). Of the
    // five events, just two reach a new picture pixel and so count as steps.
    Move(Over({7, 7}, 1)); // the same zoomed block
    Move(Over({8, 7}));
    Move(Over({8, 7}, 1));
    Up(Over({8, 7}, 1));
    EXPECT_EQ(CountingTracker::steps, (std::vector<XPoint>{{7, 7}, {8, 7}}));
}

TEST_F(DrawingToolTrackerTest, PointsAreTakenFromTheCellAndDividedByTheZoom) {
    // The checks sit inside the maker because that is where the test has the tracker in hand. With
    // zoom 3, offset (8, 5) gives (2, 1); offset -2 gives 0, where rounding down would give -1.
    cell_->maker = [this] {
        auto *tracker = new PencilTracker(cell_, 3, picture_, 1, kRed, 1, 0, &target_);
        EXPECT_EQ(tracker->GetZoom(), 3);
        EXPECT_EQ(tracker->ToCanvasPoint(kCellAt + XPoint(8, 5)), XPoint(2, 1));
        EXPECT_EQ(tracker->ToCanvasPoint(kCellAt + XPoint(-2, 5)), XPoint(0, 1))
            << "truncated toward zero";
    };
    Down(Over({1, 1}));
    Up(Over({1, 1}));
    EXPECT_EQ(Zoomed().GetSize(), XSize(kPictureWidth * 3, kPictureHeight * 3))
        << "the zoomed view takes the tracker's zoom";
}

// Stands in for the palette and writes down each call in order with its point.
class PaletteLog : public MPaletteSelector {
public:
    void TrackPoint(const XPoint &where) override { log.push_back("track " + Text(where)); }
    void ChoosePoint(const XPoint &where) override { log.push_back("choose " + Text(where)); }
    static std::string Text(const XPoint &p) {
        return std::to_string(p.x) + "," + std::to_string(p.y);
    }
    std::vector<std::string> log;
};

TEST_F(DrawingToolTrackerTest, APaletteStrokeTracksAndChoosesWithoutDraggingTheFrame) {
    PaletteLog palette;
    cell_->maker = [&] { new ColorSelectionTracker(picture_, Mouse(0, {}), &palette); };
    Down(XPoint(30, 40));
    Move(XPoint(34, 41));
    // The release point was not visited by a move, so the log shows that it is chosen directly,
    // without a last track call.
    Up(XPoint(50, 45));
    EXPECT_EQ(palette.log,
              (std::vector<std::string>{"track 30,40", "track 34,41", "choose 50,45"}));
    // The tracker was given the thumbnail to work on, but a palette stroke must leave it where it
    // was.
    EXPECT_EQ(picture_->GetPosition(), kThumbnailAt);
}

} // namespace
