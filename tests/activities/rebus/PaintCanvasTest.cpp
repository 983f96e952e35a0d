/*
 * Runs each drawing operation of the canvas on a small map and compares the whole map with a
 * picture written out as text or numbers, so stray pixels count as much as absent ones. Most tests
 * make the map, let a canvas work on it in an inner scope, and read the map after that scope has
 * ended, because a canvas keeps its map locked for as long as it lives. Index 0 is the blank pixel
 * throughout.
 */
#include "activities/rebus/easel/PaintCanvas.h"

#include "activities/rebus/easel/PaintBrush.h"
#include "tests/framework/media/PixelMapTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using pixeltest::Picture;

// Has to differ from the blank 0 and from the wall's 9, or the pictures could not tell them apart.
constexpr uint8_t kInk = 7;

class PaintCanvasTest : public ::testing::Test {
protected:
    // The picture an operation leaves on a blank map of the size ('#' ink, '.' blank).
    static std::vector<std::string> Painted(int32_t w, int32_t h,
                                            const std::function<void(PaintCanvas &)> &op) {
        // Each operation gets its own blank map, so no case depends on the one before it.
        auto map = pixeltest::FilledMap(w, h, 0);
        {
            // The scope ends the canvas, and with it the lock, before the picture is read.
            PaintCanvas canvas(map.get());
            op(canvas);
        }
        return Picture(*map, kInk);
    }

    pixeltest::DisplayPalette palette_;
};

struct Case {
    const char *name;
    std::function<void(PaintCanvas &)> op;
    std::vector<std::string> expected;
};

TEST_F(PaintCanvasTest, ShapesPaintTheirPixelsAndClipToTheMap) {
    // Each string is one row of the 8 x 7 map, top row first. The line from (0, 0) to (7, 2) rises
    // 2 in 7 steps: y is 0.57 at x = 2 and 1.71 at x = 6, so the row changes at those two columns.
    // Edges differ by shape: FillRect leaves out right and bottom, so (6, 3, 1, 1) paints columns
    // 1 to 5 and rows 1 to 2, while an ellipse in (0, 0, 6, 6) reaches column and row 6.
    const Case cases[] = {
        {"a point-long line plots one square",
         [](PaintCanvas &c) { c.DrawLine(5, 5, 5, 5, kInk, 1, false); },
         {"........", "........", "........", "........", "........", ".....#..", "........"}},
        {"a vertical line plots dy + 1 squares",
         [](PaintCanvas &c) { c.DrawLine(2, 1, 2, 4, kInk, 1, false); },
         {"........", "..#.....", "..#.....", "..#.....", "..#.....", "........", "........"}},
        {"an x-major line steps its error term",
         [](PaintCanvas &c) { c.DrawLine(0, 0, 7, 2, kInk, 1, false); },
         {"##......", "..####..", "......##", "........", "........", "........", "........"}},
        {"an upward y-major line",
         [](PaintCanvas &c) { c.DrawLine(1, 5, 3, 1, kInk, 1, false); },
         {"........", "...#....", "...#....", "..#.....", "..#.....", ".#......", "........"}},
        {"pen 3 hangs right and down from the point",
         [](PaintCanvas &c) { c.PaintSquare(2, 2, kInk, 3); },
         {"........", "........", "..###...", "..###...", "..###...", "........", "........"}},
        {"a thick line stamps squares",
         [](PaintCanvas &c) { c.DrawLine(1, 1, 3, 1, kInk, 2, false); },
         {"........", ".####...", ".####...", "........", "........", "........", "........"}},
        {"fills take edges in either order, right and bottom excluded",
         [](PaintCanvas &c) { c.FillRect(6, 3, 1, 1, kInk); },
         {"........", ".#####..", ".#####..", "........", "........", "........", "........"}},
        {"a fill reaching past the map is clipped",
         [](PaintCanvas &c) { c.FillRect(-3, 5, 30, 30, kInk); },
         {"........", "........", "........", "........", "........", "########", "########"}},
        {"a square off the map paints nothing",
         [](PaintCanvas &c) { c.PaintSquare(-5, 2, kInk, 3); },
         {"........", "........", "........", "........", "........", "........", "........"}},
        {"an outline's right and bottom bars lie outside",
         [](PaintCanvas &c) { c.FrameRect(1, 1, 5, 4, kInk, 1); },
         {"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........", "........"}},
        {"an empty outline paints nothing",
         [](PaintCanvas &c) { c.FrameRect(1, 1, 1, 4, kInk, 1); },
         {"........", "........", "........", "........", "........", "........", "........"}},
        {"an ellipse one pixel wide paints its centre column",
         [](PaintCanvas &c) { c.FrameEllipse(3, 0, 4, 6, kInk, 1); },
         {"...#....", "...#....", "...#....", "...#....", "...#....", "...#....", "...#...."}},
        {"an ellipse with left = right paints nothing",
         [](PaintCanvas &c) { c.FrameEllipse(3, 0, 3, 6, kInk, 1); },
         {"........", "........", "........", "........", "........", "........", "........"}},
        {"an ellipse outline",
         [](PaintCanvas &c) { c.FrameEllipse(0, 0, 6, 6, kInk, 1); },
         {"..###...", ".#...#..", "#.....#.", "#.....#.", "#.....#.", ".#...#..", "..###..."}},
        {"a filled ellipse",
         [](PaintCanvas &c) { c.FillEllipse(0, 0, 6, 6, kInk); },
         {"..###...", ".#####..", "#######.", "#######.", "#######.", ".#####..", "..###..."}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Painted(8, 7, c.op), c.expected) << c.name;
    }
}

TEST_F(PaintCanvasTest, LinesDrawnEitherWayPaintTheSamePixels) {
    // The line from (2, 0) to (3, 6) is the delicate one: at y = 3 its exact x is 2.5, and the tie
    // must fall to the same column from either end. The others cover shallow, steep, level and
    // diagonal lines.
    const int32_t ends[][4] = {
        {1, 1, 6, 3}, {0, 6, 7, 0}, {2, 0, 3, 6}, {0, 3, 7, 3}, {6, 6, 0, 0}};
    for (const auto &e : ends) {
        const auto forth = [&](PaintCanvas &c) {
            c.DrawLine(e[0], e[1], e[2], e[3], kInk, 1, false);
        };
        const auto back = [&](PaintCanvas &c) {
            c.DrawLine(e[2], e[3], e[0], e[1], kInk, 1, false);
        };
        EXPECT_EQ(Painted(8, 7, forth), Painted(8, 7, back)) << e[0] << "," << e[1];
    }
}

TEST_F(PaintCanvasTest, AFrameOfPenTwoCoversTwelveByTwelve) {
    auto map = pixeltest::FilledMap(24, 24, 0);
    {
        PaintCanvas canvas(map.get());
        // The left and top bars lie inside the rectangle, at 10 and 11, while the right and bottom
        // bars start on its far edges, at 20 and 21. That makes 12 pixels each way around a hole
        // of 8 x 8.
        canvas.FrameRect(10, 10, 20, 20, kInk, 2);
    }
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = 0; x < 24; ++x) {
            const bool inOuter = x >= 10 && x <= 21 && y >= 10 && y <= 21;
            const bool inHole = x >= 12 && x <= 19 && y >= 12 && y <= 19;
            EXPECT_EQ(pixeltest::PixelAt(*map, x, y), inOuter && !inHole ? kInk : 0)
                << x << "," << y;
        }
    }
}

// A wall of 9 splits the map; the fill stays on its side.
std::unique_ptr<XPixelMap> WalledMap() {
    // The gap at (2, 4) joins the left side to the corridor in row 3, and through it to the top
    // right. Only the six pixels at the bottom right are closed off, so a fill from (0, 0) must go
    // down, through the gap and up again to reach everything.
    const std::vector<std::string> rows = {"....9...", "....9...", ".9999...", ".9......",
                                           ".9.99999", "....9...", "....9..."};
    auto map = pixeltest::FilledMap(8, 7, 0);
    for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            pixeltest::SetPixel(*map, x, y, rows[static_cast<size_t>(y)][x] == '9' ? 9 : 0);
        }
    }
    return map;
}

std::vector<std::string> Rows(XPixelMap &map) {
    std::vector<std::string> out;
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < map.GetWidth(); ++x) {
            const uint8_t p = pixeltest::PixelAt(map, x, y);
            // A value that is neither blank, wall nor ink becomes '?', so a wrong colour shows up
            // in the comparison instead of passing for one of the three.
            row += p == 0 ? '.' : (p == 9 ? '9' : (p == kInk ? '#' : '?'));
        }
        out.push_back(row);
    }
    return out;
}

TEST_F(PaintCanvasTest, FloodFillsFollowTheRegionInBothDirections) {
    // Starts at (0, 0) and (2, 3) lie in the same region and must give the same picture. Filling
    // blank with 0 must end with no change, even though filled pixels still match the colour being
    // replaced. Column 8 is the first one past the right edge, so that start paints nothing, as
    // does column -1.
    const struct {
        int32_t x, y;
        uint8_t colour;
        std::vector<std::string> expected;
    } cases[] = {
        // From row 0 the walk starts upward and still fills everything below.
        {0,
         0,
         kInk,
         {"####9###", "####9###", "#9999###", "#9######", "#9#99999", "####9...", "####9..."}},
        {7,
         6,
         kInk,
         {"....9...", "....9...", ".9999...", ".9......", ".9.99999", "....9###", "....9###"}},
        {2,
         3,
         kInk,
         {"####9###", "####9###", "#9999###", "#9######", "#9#99999", "####9...", "####9..."}},
        // The upper wall alone (the lower one is apart from it), a fill on its
        // own colour, and fills off the map.
        {4,
         0,
         kInk,
         {"....#...", "....#...", ".####...", ".#......", ".#.99999", "....9...", "....9..."}},
        {3,
         3,
         0,
         {"....9...", "....9...", ".9999...", ".9......", ".9.99999", "....9...", "....9..."}},
        {8,
         0,
         kInk,
         {"....9...", "....9...", ".9999...", ".9......", ".9.99999", "....9...", "....9..."}},
        {-1,
         3,
         kInk,
         {"....9...", "....9...", ".9999...", ".9......", ".9.99999", "....9...", "....9..."}},
    };
    for (const auto &c : cases) {
        // A fill alters the walls or the space between them, so each case needs a new map.
        auto map = WalledMap();
        {
            PaintCanvas canvas(map.get());
            canvas.FloodFill(c.x, c.y, c.colour);
        }
        EXPECT_EQ(Rows(*map), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(PaintCanvasTest, ZoomsCopyBlocksAndResizeTheMap) {
    auto picture = pixeltest::FilledMap(66, 56, 0);
    for (int32_t y = 0; y < 56; ++y) {
        for (int32_t x = 0; x < 66; ++x) {
            // Neighbours differ by 7 across and 3 down, so a shift by one pixel in either
            // direction changes the value. The largest sum is 65 x 7 + 55 x 3 = 620, and the
            // remainder keeps it within a byte.
            pixeltest::SetPixel(*picture, x, y, static_cast<uint8_t>((x * 7 + y * 3) % 251));
        }
    }
    // The size is deliberately unlike the result, since the zoom has to resize the map to twice
    // the picture.
    auto zoomed = pixeltest::FilledMap(10, 10, 0);
    {
        PaintCanvas canvas(zoomed.get());
        canvas.ZoomUpFrom(*picture, 2);
    }
    // An assertion that stops the test, because the loops below read up to (131, 111) and would
    // leave a map of any smaller size.
    ASSERT_EQ(zoomed->GetSize(), XSize(132, 112));
    for (int32_t y = 0; y < 56; ++y) {
        for (int32_t x = 0; x < 66; ++x) {
            const uint8_t p = pixeltest::PixelAt(*picture, x, y);
            // Each source pixel must fill a 2 x 2 block: pixel (65, 55) goes to columns 130 and
            // 131 of rows 110 and 111.
            for (int32_t j = 0; j < 2; ++j) {
                for (int32_t i = 0; i < 2; ++i) {
                    ASSERT_EQ(pixeltest::PixelAt(*zoomed, 2 * x + i, 2 * y + j), p)
                        << x << "," << y;
                }
            }
        }
    }
    auto back = pixeltest::FilledMap(1, 1, 0);
    PaintCanvas canvas(back.get());
    // Every 2 x 2 block holds a single value, so the way back loses nothing, whichever pixel of
    // the block is taken.
    canvas.ZoomDownFrom(*zoomed, 2);
    EXPECT_EQ(back->GetSize(), XSize(66, 56));
    EXPECT_TRUE(canvas.IsSameAs(picture.get()));
    EXPECT_FALSE(canvas.IsSameAs(zoomed.get())) << "another size";
    EXPECT_FALSE(canvas.IsSameAs(nullptr));
}

TEST_F(PaintCanvasTest, MatchingCopiesReplacementsAndBlankness) {
    auto source = pixeltest::FilledMap(4, 3, 5);
    // The one pixel that must not be copied.
    pixeltest::SetPixel(*source, 1, 1, 6);
    auto map = pixeltest::FilledMap(8, 7, 0);
    PaintCanvas canvas(map.get());
    EXPECT_TRUE(canvas.IsBlank());
    // Only the 5s, moved by (3, 2), inside the clip (4, 0)-(6, 4).
    canvas.CopyMatching(*source, 5, 3, 2, XRect(4, 0, 6, 4));
    // Moved by (3, 2), the 4 x 3 source covers columns 3 to 6 and rows 2 to 4, and the clip keeps
    // columns 4 and 5 of rows 2 and 3. The 6 at (1, 1) would land on (4, 3), which therefore stays
    // 0.
    EXPECT_EQ(pixeltest::Pixels(*map), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, //
                                                             0, 0, 0, 0, 0, 0, 0, 0, //
                                                             0, 0, 0, 0, 5, 5, 0, 0, //
                                                             0, 0, 0, 0, 0, 5, 0, 0, //
                                                             0, 0, 0, 0, 0, 0, 0, 0, //
                                                             0, 0, 0, 0, 0, 0, 0, 0, //
                                                             0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(canvas.IsBlank());
    // Turning the three copied 5s back into 0 must leave the map blank, which also shows that
    // nothing else was written.
    canvas.ReplaceColor(5, 0);
    EXPECT_TRUE(canvas.IsBlank());
    canvas.Clear(3);
    // The last pixel of the map, the one a clear that stops short would miss.
    EXPECT_EQ(pixeltest::PixelAt(*map, 7, 6), 3);
}

TEST_F(PaintCanvasTest, TheCanvasHoldsTheMapLockedForItsLife) {
    auto map = pixeltest::FilledMap(8, 7, 0);
    {
        PaintCanvas canvas(map.get());
        EXPECT_TRUE(map->IsLocked());
        // The zoom resizes the locked map from 8 x 7 to 9 x 9, so the canvas must come out of it
        // holding a lock on the resized map. The temporary source lives until the end of this
        // statement, long enough for the copy.
        canvas.ZoomUpFrom(*pixeltest::FilledMap(3, 3, 1), 3);
        EXPECT_TRUE(map->IsLocked()) << "still locked after the resize";
    }
    EXPECT_FALSE(map->IsLocked());
}

} // namespace
