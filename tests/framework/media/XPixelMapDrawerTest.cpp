/*
 * Draws into small 8-bit maps with an XPixelMapDrawer and checks both the pixels left behind and
 * the clip the drawer reports. A test fills a map with one value, puts a drawer on it, calls
 * shape, text or copy methods and reads the map back, as rows of text in which # is red or pixel
 * by pixel. Points given to a drawer are shifted by its origin, so a position on the map is the
 * logical one plus the origin, while clip boxes come back in logical coordinates. The drawer
 * writes straight into its map, so results can be read while it still exists.
 */
#include "framework/media/XPixelMapDrawer.h"

#include "framework/media/XColorTable.h"
#include "framework/media/XFontSpec.h"
#include "framework/media/XPixelMap.h"
#include "tests/framework/media/PixelMapTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

using pixeltest::FilledMap;
using pixeltest::PixelAt;
using pixeltest::Pixels;

namespace {

// The static colours of the display palette: red is index 249, white 255, black 0.
constexpr uint8_t kRedIndex = 249;

// GoogleTest builds a new fixture for each test, so display_ is set up before the test body runs
// and torn down after it. The expected index of red depends on that palette being in place.
class XPixelMapDrawerTest : public ::testing::Test {
protected:
    static std::vector<std::string> Picture(XPixelMap &map) {
        return pixeltest::Picture(map, kRedIndex);
    }

    pixeltest::DisplayPalette display_;
};

using Rows = std::vector<std::string>;

} // namespace

TEST_F(XPixelMapDrawerTest, LinesLeaveOutTheirEndPointAndGiveTheDrawerAClip) {
    auto map = FilledMap(6, 2);
    XPixelMapDrawer drawer(*map);
    // A line covers its start and stops before its end: going right it sets columns 0 to 4, going
    // left columns 5 to 1. The two rows therefore differ although they join the same columns.
    drawer.DrawLine({0, 0}, {5, 0}, kRed);
    drawer.DrawLine({5, 1}, {0, 1}, kRed);
    EXPECT_EQ(Picture(*map), (Rows{"#####.", ".#####"}));
    EXPECT_EQ(drawer.GetClipBox(), XRect(0, 0, 5, 1)); // the target less a column and a row

    auto tall = FilledMap(4, 10);
    XPixelMapDrawer cut(*tall);
    // Both ends lie off the map. The clip the line brings with it spans columns 0 to 2 of 4, which
    // is why column 3 stays empty even though the line runs on past it.
    cut.DrawLine({-10, 5}, {10, 5}, kRed);
    EXPECT_EQ(Picture(*tall)[5], "###."); // cut at the last column, which is not drawn
    // Start and end coincide, and as the end point is left out nothing remains to draw.
    cut.DrawLine({1, 1}, {1, 1}, kRed);
    EXPECT_EQ(Picture(*tall)[1], "....");
}

TEST_F(XPixelMapDrawerTest, LinesWithAnOriginStayOnTheTarget) {
    auto map = FilledMap(6, 3);
    XPixelMapDrawer drawer(*map);
    drawer.SetOrigin({4, 0});
    // With the origin at 4 the line runs from map column 0 to 24. The clip box below is the map's
    // (0, 0, 5, 2) seen from that origin, so 4 is taken off its left and right edges.
    drawer.DrawLine({-4, 1}, {20, 1}, kRed); // the whole row, less its last pixel
    EXPECT_EQ(Picture(*map)[1], "#####.");
    EXPECT_EQ(drawer.GetClipBox(), XRect(-4, 0, 1, 2));
}

TEST_F(XPixelMapDrawerTest, FramesGrowOutwardWithThePen) {
    auto map = FilledMap(8, 7);
    XPixelMapDrawer drawer(*map);
    // Right and bottom are exclusive: the frame takes columns 2 to 5 and rows 2 to 4.
    drawer.FrameRect(XRect(2, 2, 6, 5), kRed);
    EXPECT_EQ(Picture(*map), (Rows{"........", "........", "..####..", "..#..#..", "..####..",
                                   "........", "........"}));

    auto wide = FilledMap(10, 11);
    XPixelMapDrawer thick(*wide);
    // The pen is 2 wide and 3 high. The left side takes columns 3 and 2 and the right side 6 and
    // 7, while the top edge takes rows 4, 3 and 2 and the bottom edge 6, 7 and 8.
    thick.FrameRect(XRect(3, 4, 7, 7), kRed, XPoint(2, 3));
    // Rows grow down from the bottom edge and up from the top one, columns out from the
    // sides; each edge's far end is its line's end point and stays undrawn.
    EXPECT_EQ(Picture(*wide), (Rows{"..........", "..........", "....###...", "....###...",
                                    "..#####...", "..##..##..", "..######..", "...####...",
                                    "...####...", "..........", ".........."}));
}

TEST_F(XPixelMapDrawerTest, FillsCombineByModeAndIgnoreOtherModes) {
    auto map = FilledMap(5, 4, 0x0F);
    XPixelMapDrawer drawer(*map);
    const auto before = Pixels(*map);
    // Cut to the map, the rectangle covers columns 0 to 2 and rows 1 to 3. A pixel there becomes
    // 0x0F ^ 0xF9 = 0xF6, and the same fill again gives 0x0F back.
    drawer.FillRect(XRect(-2, 1, 3, 9), kRed, XDrawer::kXorMode);
    EXPECT_EQ(PixelAt(*map, 0, 1), 0x0F ^ kRedIndex);
    EXPECT_EQ(PixelAt(*map, 3, 1), 0x0F);
    EXPECT_EQ(PixelAt(*map, 2, 3), 0x0F ^ kRedIndex);
    drawer.FillRect(XRect(-2, 1, 3, 9), kRed, XDrawer::kXorMode);
    EXPECT_EQ(Pixels(*map), before);
    // Modes 2, 7 and -1 must leave the map as it is. The map was just restored, so a single
    // changed pixel would show in the comparison.
    drawer.FillRect(XRect(0, 0, 5, 4), kRed, 2);
    drawer.FrameOval(XRect(0, 0, 5, 4), kRed, XPoint(1, 1), 7);
    drawer.DrawLine({0, 0}, {4, 3}, kRed, -1);
    EXPECT_EQ(Pixels(*map), before);
    drawer.FillRect(XRect(1, 1, 1, 4), kRed); // empty
    EXPECT_EQ(Pixels(*map), before);
}

TEST_F(XPixelMapDrawerTest, OriginMovesTheClipAlongAndClipOperations) {
    auto map = FilledMap(30, 20);
    XPixelMapDrawer drawer(*map);
    // Without a clip everything counts as visible, even far off the target, whereas the clip box
    // falls back to the target's bounds.
    EXPECT_TRUE(drawer.RectVisible(XRect(500, 500, 600, 600)));
    EXPECT_TRUE(drawer.PointVisible({-9, 900}));
    EXPECT_EQ(drawer.GetClipBox(), XRect(0, 0, 30, 20));

    drawer.SetClipRect(XRect(0, 0, 20, 20));
    // Moving the origin leaves the clip where it is on the target, so its logical box shifts the
    // other way: 0 to 20 becomes -10 to 10. Logical 10 is then map column 20, just past the
    // exclusive right edge.
    drawer.SetOrigin({10, 0});
    EXPECT_EQ(drawer.GetClipBox(), XRect(-10, 0, 10, 20));
    EXPECT_TRUE(drawer.PointVisible({-10, 0}));
    EXPECT_FALSE(drawer.PointVisible({10, 0}));
    drawer.OffsetOrigin({-10, 0});
    EXPECT_EQ(drawer.GetClipBox(), XRect(0, 0, 20, 20));

    XPixelMapDrawer fresh(*map);
    fresh.SetOrigin({5, 5});
    // Excluding from a drawer without a clip starts from the whole target. The hole sits at (5, 5)
    // to (10, 10) on the map, and what is left is no longer one rectangle, though its bounding box
    // is still the full target.
    EXPECT_EQ(fresh.ExcludeClipRect(XRect(0, 0, 5, 5)), platform::COMPLEXREGION);
    EXPECT_EQ(fresh.GetClipBox(), XRect(-5, -5, 25, 15));
    EXPECT_FALSE(fresh.RectVisible(XRect(1, 1, 4, 4)));
    CRegion copy;
    // The copy is in logical coordinates: it holds (-5, -5), the map's top left corner, and lacks
    // the excluded (2, 2).
    fresh.GetClip(copy);
    EXPECT_FALSE(copy.ContainsPoint(2, 2));
    EXPECT_TRUE(copy.ContainsPoint(-5, -5));

    XPixelMapDrawer other(*map);
    // This drawer's origin is (0, 0), so the region's numbers are taken as they are, and the box
    // is not cut to the target.
    other.SetClipRgn(copy);
    EXPECT_EQ(other.GetClipBox(), XRect(-5, -5, 25, 15));
    CRegion none;
    other.SetClipRgn(none); // a region without handle changes nothing
    EXPECT_EQ(other.GetClipBox(), XRect(-5, -5, 25, 15));
    CRegion box;
    XPixelMapDrawer unclipped(*map);
    unclipped.GetClip(box);
    EXPECT_EQ(box.GetBounds(), XRect(0, 0, 30, 20));
    // The intersection also starts from the target's bounds: (-4, 2, 3, 50) cut to (0, 0, 30, 20)
    // gives (0, 2, 3, 20).
    EXPECT_EQ(unclipped.IntersectClipRect(XRect(-4, 2, 3, 50)), platform::SIMPLEREGION);
    EXPECT_EQ(unclipped.GetClipBox(), XRect(0, 2, 3, 20));
}

TEST_F(XPixelMapDrawerTest, OvalsFollowTheMidpointWalk) {
    auto map = FilledMap(5, 5);
    XPixelMapDrawer drawer(*map);
    drawer.FrameOval(XRect(0, 0, 5, 5), kRed);
    EXPECT_EQ(Picture(*map), (Rows{".###.", "#...#", "#...#", "#...#", ".###."}));

    auto filled = FilledMap(5, 5);
    XPixelMapDrawer filler(*filled);
    // A fill does not cover the frame of the same rectangle: in the top row the frame has columns
    // 1 to 3, the fill only 2 and 3.
    filler.FillOval(XRect(0, 0, 5, 5), kRed);
    // Each row runs from one past the walk's left column to before its right one.
    EXPECT_EQ(Picture(*filled), (Rows{"..##.", ".###.", ".###.", ".###.", "..##."}));

    auto empty = FilledMap(4, 4);
    XPixelMapDrawer none(*empty);
    // No width, and on the next line a right edge left of the left one: both count as empty.
    none.FrameOval(XRect(2, 2, 2, 9), kRed);
    none.FillRoundRect(XRect(3, 0, 1, 4), 2, 2, kRed);
    // The sides are 2,000,000,000 long, which still fits in 32 bits.
    const XRect huge(-1000000000, -1000000000, 1000000000, 1000000000);
    none.FrameOval(huge, kRed); // beyond any screen: not walked at all
    none.FillOval(XRect(-1000, -1000, 1000, 1000) + XPoint(5000, 0), kRed); // wholly off the map
    EXPECT_EQ(Picture(*empty), (Rows{"....", "....", "....", "...."}));
}

TEST_F(XPixelMapDrawerTest, RoundRectanglesKeepInsideTheirRectangle) {
    auto odd = FilledMap(12, 9);
    XPixelMapDrawer drawer(*odd);
    drawer.FrameRoundRect(XRect(0, 0, 12, 9), 5, 5, kRed);
    EXPECT_EQ(Picture(*odd),
              (Rows{".##########.", "#..........#", "#..........#", "#..........#", "#..........#",
                    "#..........#", "#..........#", "#..........#", ".##########."}));

    auto even = FilledMap(12, 9);
    XPixelMapDrawer evenDrawer(*even);
    evenDrawer.FrameRoundRect(XRect(0, 0, 12, 9), 8, 6, kRed);
    const Rows rows = Picture(*even);
    EXPECT_EQ(rows[0], ".##########.");
    EXPECT_EQ(rows[8], ".##########.");
    EXPECT_EQ(rows[4], "#..........#");
    // Only three rows are spelled out. For the others it is enough that they read the same in both
    // directions, which catches a corner drawn one column off on one side.
    for (const std::string &row : rows) {
        EXPECT_EQ(row, std::string(row.rbegin(), row.rend()));
    }

    auto square = FilledMap(6, 5);
    XPixelMapDrawer squareDrawer(*square);
    squareDrawer.FrameRoundRect(XRect(0, 0, 6, 5), 0, 0, kRed); // no corner: a plain frame
    EXPECT_EQ(Picture(*square), (Rows{"######", "#....#", "#....#", "#....#", "######"}));

    auto fill = FilledMap(12, 9);
    XPixelMapDrawer fillDrawer(*fill);
    fillDrawer.FillRoundRect(XRect(0, 0, 12, 9), 5, 5, kRed);
    // The lines of the walk start one past its left column; the middle block is inset by one.
    EXPECT_EQ(Picture(*fill),
              (Rows{"..########..", ".##########.", ".##########.", ".##########.", ".##########.",
                    ".##########.", ".##########.", ".##########.", "..########.."}));
}

TEST_F(XPixelMapDrawerTest, ShapesInXorModeToggleEveryPixelOnce) {
    auto map = FilledMap(16, 12, 0x33);
    XPixelMapDrawer drawer(*map);
    const auto before = Pixels(*map);
    auto reference = FilledMap(16, 12, 0);
    XPixelMapDrawer plain(*reference);

    // Taking the mode as a parameter keeps the geometry identical from one pass to the next, which
    // the restoring pass below depends on.
    auto shapes = [](XPixelMapDrawer &d, int32_t mode) {
        d.FrameRect(XRect(1, 1, 9, 8), kRed, XPoint(2, 2), mode);
        d.FrameRoundRect(XRect(4, 2, 15, 11), 6, 4, kRed, XPoint(1, 2), mode);
        d.FillRoundRect(XRect(0, 5, 9, 12), 4, 4, kRed, mode);
        d.FrameOval(XRect(3, 0, 12, 9), kRed, XPoint(2, 1), mode);
        d.FillOval(XRect(8, 3, 16, 12), kRed, mode);
    };
    shapes(drawer, XDrawer::kXorMode);
    shapes(plain, XDrawer::kCopyMode);
    // Each shape toggled its own pixels once: where shapes overlap, twice.
    bool changed = false;
    // Guards against an empty success: if nothing were drawn, the map would also equal its
    // starting state at the end.
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            changed = changed || PixelAt(*map, x, y) != 0x33;
        }
    }
    EXPECT_TRUE(changed);
    // The same shapes toggle the same pixels again, and since p ^ 249 ^ 249 = p the map must
    // return to its first state, overlaps included.
    shapes(drawer, XDrawer::kXorMode);
    EXPECT_EQ(Pixels(*map), before);
}

TEST_F(XPixelMapDrawerTest, NothingReachesOutsideTheTarget) {
    // A map 13 pixels wide has rows of 16 bytes: the 3 bytes after each row are guard bytes in
    // the map's own block, which nothing drawn may reach. (A write past the block itself is the
    // sanitizer build's to catch.)
    auto map = FilledMap(13, 7);
    ASSERT_EQ(map->GetRowBytes(), 16);
    // Reads the guard bytes, after setting them first if a value is given. The address is asked
    // for row by row, so it does not matter which way the rows run in memory. Seven rows of three
    // bytes give the 21 values expected below.
    auto guards = [&map](std::optional<uint8_t> set) {
        XLocker lock(*map);
        std::vector<uint8_t> bytes;
        for (int32_t y = 0; y < map->GetHeight(); ++y) {
            for (uint8_t *p = map->GetPixelAddress(0, y) + 13; p < map->GetPixelAddress(0, y) + 16;
                 ++p) {
                if (set) {
                    *p = *set;
                }
                bytes.push_back(*p);
            }
        }
        return bytes;
    };
    const std::vector<uint8_t> untouched = guards(uint8_t{0x44});
    ASSERT_EQ(untouched, std::vector<uint8_t>(21, 0x44));
    XPixelMapDrawer drawer(*map);
    // The fixed seed lets a failure be repeated with the same build. Another standard library may
    // give other numbers, since uniform_int_distribution is not specified down to its results.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> c(-60, 60);
    XTextSpec style(XFontSpec("Arial", 20, 1), kRed);
    for (int i = 0; i < 400; ++i) {
        drawer.SetOrigin({c(rng), c(rng)});
        // The corners are independent, so many rectangles are inverted, and with the origin moving
        // as well many reach over an edge of the map or miss it.
        const XRect r(c(rng), c(rng), c(rng), c(rng));
        const int32_t mode = i & 1;
        drawer.DrawLine({c(rng), c(rng)}, {c(rng), c(rng)}, kRed, mode);
        drawer.FrameRect(r, kRed, XPoint(c(rng) / 10, c(rng) / 10), mode);
        drawer.FillRect(r, kRed, mode);
        drawer.FrameRoundRect(r, static_cast<int16_t>(c(rng)), static_cast<int16_t>(c(rng)), kRed,
                              XPoint(3, 2), mode);
        drawer.FillRoundRect(r, 7, 5, kRed, mode);
        drawer.FrameOval(r, kRed, XPoint(4, 4), mode);
        drawer.FillOval(r, kRed, mode);
        if (i % 20 == 0) {
            drawer.DrawText("Wg", r, style);
        }
        // Set after the drawing, so round 0 still runs without this rectangle. A clip then lasts
        // 50 rounds while the origin keeps moving.
        if (i % 50 == 0) {
            drawer.SetClipRect(XRect(c(rng), c(rng), c(rng), c(rng)));
        }
    }
    EXPECT_EQ(guards(std::nullopt), untouched);
}

TEST_F(XPixelMapDrawerTest, TextSetsOnlyTheTextColoursIndex) {
    auto map = FilledMap(120, 30, 3);
    XPixelMapDrawer drawer(*map);
    const XTextSpec style(XFontSpec("Arial", 12, 0), kRed, 0);
    const XRect rect(4, 5, 110, 28);
    drawer.DrawText("Harrowmere", rect, style);
    // Starts empty and grows by a 1 x 1 rectangle for each red pixel, ending as the bounding box
    // of the ink.
    XRect inked;
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 120; ++x) {
            const uint8_t p = PixelAt(*map, x, y);
            // Text may not fill its background or leave blended shades, so a pixel is either the
            // old 3 or red.
            ASSERT_TRUE(p == 3 || p == kRedIndex) << x << "," << y;
            if (p == kRedIndex) {
                EXPECT_TRUE(rect.Contains(XPoint(x, y)));
                inked |= XRect(x, y, x + 1, y + 1);
            }
        }
    }
    // The ink spans the text's measured extent, within a pixel or two of side bearing.
    platform::FontHandle font = style.GetFont().GetFont();
    const auto extent = platform::GetTabbedTextExtent(*font, "Harrowmere");
    EXPECT_NEAR(inked.Width(), extent.width, 2);
    EXPECT_NEAR(inked.left, rect.left, 2);
    EXPECT_LT(inked.bottom, rect.top + font->GetTextMetrics().height);

    // An origin moves the text; a rectangle half off the map is cut, not wrapped round.
    auto small = FilledMap(20, 10, 0);
    XPixelMapDrawer offset(*small);
    offset.SetOrigin({-30, 0});
    // Shifted by -30, the rectangle spans map columns -10 to 169 and starts at row -8, so the text
    // begins above and left of the map.
    offset.DrawText("MMMMMMMM", XRect(20, -8, 200, 40),
                    XTextSpec(XFontSpec("Arial", 14, 0), kRed, 0));
    bool anyInk = false;
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            const uint8_t p = PixelAt(*small, x, y);
            ASSERT_TRUE(p == 0 || p == kRedIndex);
            anyInk = anyInk || p == kRedIndex;
        }
    }
    EXPECT_TRUE(anyInk);

    auto blank = FilledMap(40, 20, 0);
    XPixelMapDrawer nothing(*blank);
    nothing.DrawText("", XRect(0, 0, 40, 20), style);
    nothing.DrawText(nullptr, XRect(0, 0, 40, 20), style);
    nothing.DrawText("x", XRect(0, 0, 40, 1), style); // a text one row high draws nothing
    EXPECT_EQ(Pixels(*blank), std::vector<uint8_t>(800, 0));
}

// Clipped text is the text DrawText lays out in the same rectangle, cut to the clip rectangle
// pixel by pixel, wherever the origin stands; the drawer's clip region is left as it was.
TEST_F(XPixelMapDrawerTest, ClippedTextIsTheSameTextCutToTheClip) {
    const XTextSpec style(XFontSpec("Arial", 14, 0), kRed, 0);
    const XRect rect(-6, 2, 90, 30);
    const XRect clip(10, 4, 60, 20);
    // The second origin puts the clip at (17, 1) to (67, 17) on the map, so a clip taken in map
    // coordinates by mistake would fail there.
    for (const XPoint origin : {XPoint(0, 0), XPoint(7, -3)}) {
        SCOPED_TRACE(testing::Message() << "origin " << origin.x << "," << origin.y);
        auto whole = FilledMap(80, 30, 3);
        XPixelMapDrawer free(*whole);
        free.SetOrigin(origin);
        free.DrawText("MWMWMWMWMW", rect, style);

        auto cut = FilledMap(80, 30, 3);
        XPixelMapDrawer clipped(*cut);
        clipped.SetOrigin(origin);
        clipped.DrawClippedText("MWMWMWMWMW", rect, style, clip);
        EXPECT_FALSE(clipped.GetClipRegion().HasHandle());

        int32_t inkedInside = 0;
        for (int32_t y = 0; y < 30; ++y) {
            for (int32_t x = 0; x < 80; ++x) {
                // Taking the origin off turns the map pixel back into the logical point the clip
                // is given in.
                const bool inside = clip.Contains(XPoint(x, y) - origin);
                const uint8_t want = inside ? PixelAt(*whole, x, y) : 3;
                ASSERT_EQ(PixelAt(*cut, x, y), want) << x << "," << y;
                inkedInside += inside && want == kRedIndex ? 1 : 0;
            }
        }
        // Two blank maps would match as well, so a fair amount of ink has to lie inside the clip.
        EXPECT_GT(inkedInside, 50);
    }
}

TEST_F(XPixelMapDrawerTest, CopiesGoThroughTheClipAndTheOrigin) {
    auto source = FilledMap(4, 4, 7);
    {
        XLocker lock(*source);
        *source->GetPixelAddress(0, 0) = 0; // transparent
    }
    auto target = FilledMap(10, 10, 1);
    XPixelMapDrawer drawer(*target);
    drawer.SetOrigin({2, 1});
    drawer.SetClipRect(XRect(0, 0, 3, 3));
    // The origin and clip leave map columns 2 to 4 and rows 1 to 3 open. Source (0, 0) lands on
    // (2, 1), and source (3, 0) would land on (5, 1), one column too far.
    drawer.DrawPixelMapAt({0, 0}, *source, nullptr, 1);
    EXPECT_EQ(PixelAt(*target, 2, 1), 1); // transparent source pixel
    EXPECT_EQ(PixelAt(*target, 3, 1), 7);
    EXPECT_EQ(PixelAt(*target, 4, 3), 7);
    EXPECT_EQ(PixelAt(*target, 5, 1), 1); // clipped
    const XRect clip(0, 0, 1, 1);
    // The part would land at (7, 6). The clip passed in works together with the drawer's own, and
    // logical (5, 5) is in neither.
    drawer.DrawPixelMapPart({5, 5}, *source, {1, 1}, XSize(2, 2), &clip, 0);
    EXPECT_EQ(PixelAt(*target, 7, 6), 1); // outside both clips
}
