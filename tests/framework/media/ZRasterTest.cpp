/*
 * Tests the raster drawing functions by painting in colour 5 on a small Canvas and comparing the
 * result as rows of text. A guard band around the pixels shows writes that stray outside, and
 * several tests run with rows stored top-down and bottom-up, which have to give the same picture.
 * Line cuts to a box whose right and bottom edges belong to it and leaves out its end point, while
 * Fill and LineBothEnds treat those edges as outside. DrawShape is checked for toggling each
 * touched pixel once, however often the shape covers it.
 */
#include "framework/media/ZRaster.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace ZRasterOps;

namespace {

// A w x h raster inside a buffer with a guard band of 0xEE bytes on every side, so any write
// outside the raster shows.
class Canvas {
public:
    static constexpr int kGuard = 8;

    // A 6 x 3 raster gets a stride of 6 + 16 = 22 bytes and 3 + 16 = 19 stored rows. Only the
    // inside is zeroed, so the band keeps its 0xEE.
    Canvas(int w, int h, bool bottomUp = false)
        : w_(w), h_(h), stride_(w + 2 * kGuard),
          buffer_(static_cast<size_t>(stride_) * (h + 2 * kGuard), 0xEE) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                *Raw(x, y) = 0;
            }
        }
        raster_.width = w;
        raster_.height = h;
        if (bottomUp) {
            raster_.origin = Raw(0, h - 1); // row 0 is stored last
            // With the origin on the last stored row, a negative step makes y grow towards lower
            // addresses.
            raster_.rowStep = -stride_;
        } else {
            raster_.origin = Raw(0, 0);
            raster_.rowStep = stride_;
        }
    }

    const ZRaster &Raster() const { return raster_; }
    // The pixel (x, y) as the raster sees it.
    uint8_t At(int x, int y) const { return *raster_.Pixel(x, y); }
    bool GuardIntact() const {
        for (int y = -kGuard; y < h_ + kGuard; ++y) {
            for (int x = -kGuard; x < w_ + kGuard; ++x) {
                const bool inside = x >= 0 && x < w_ && y >= 0 && y < h_;
                // Raw is not const, so the cast is needed; the byte is only read.
                if (!inside && *const_cast<Canvas *>(this)->Raw(x, y) != 0xEE) {
                    return false;
                }
            }
        }
        return true;
    }
    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        for (int y = 0; y < h_; ++y) {
            std::string row;
            for (int x = 0; x < w_; ++x) {
                // Any value other than 0 and 5 shows as '?', so a wrong colour fails the
                // comparison too.
                row += At(x, y) == 0 ? '.' : (At(x, y) == 5 ? '#' : '?');
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    // Takes coordinates in the guard band as well, from -kGuard up to the size plus kGuard - 1;
    // (-8, -8) is the first byte of the buffer.
    uint8_t *Raw(int x, int y) {
        return buffer_.data() + static_cast<ptrdiff_t>(y + kGuard) * stride_ + x + kGuard;
    }

    int w_;
    int h_;
    // Has to stay declared before buffer_, which the constructor sizes from it, because members
    // are initialised in declaration order.
    int stride_;
    std::vector<uint8_t> buffer_;
    ZRaster raster_;
};

// The box for Line names the last column and row themselves, hence the - 1; for a width of 6 its
// right edge is 5.
XRect Box(const Canvas &c) {
    return XRect(0, 0, c.Raster().width - 1, c.Raster().height - 1);
}

} // namespace

TEST(ZRaster, LinesLeaveOutTheirEndPoint) {
    for (bool bottomUp : {false, true}) {
        Canvas c(6, 3, bottomUp);
        Line(c.Raster(), Box(c), {0, 0}, {5, 0}, 5, kCopyMode);
        EXPECT_EQ(c.Picture()[0], "#####.");
        Canvas d(6, 3, bottomUp);
        // Drawn the other way, the line leaves out column 0 instead, so the direction matters.
        Line(d.Raster(), Box(d), {5, 0}, {0, 0}, 5, kCopyMode);
        EXPECT_EQ(d.Picture()[0], ".#####");
        Canvas e(6, 3, bottomUp);
        Line(e.Raster(), Box(e), {2, 1}, {2, 1}, 5, kCopyMode);
        EXPECT_EQ(e.Picture(), (std::vector<std::string>{"......", "......", "......"}));
        Canvas f(6, 3, bottomUp);
        Line(f.Raster(), Box(f), {0, 0}, {5, 2}, 5, kCopyMode);
        // Five pixels for six columns: the sixth would be the end point (5, 2).
        EXPECT_EQ(f.Picture(), (std::vector<std::string>{"##....", "..##..", "....#."}));
        EXPECT_TRUE(f.GuardIntact());
    }
}

TEST(ZRaster, LinesAreCutToTheBoxAndTheCutEndIsNotDrawn) {
    Canvas c(4, 10);
    Line(c.Raster(), Box(c), {-10, 5}, {10, 5}, 5, kCopyMode);
    // The box cuts the line at column 3, which becomes its new end and stays blank like any end
    // point.
    EXPECT_EQ(c.Picture()[5], "###.");
    // A box that reaches past the raster is cut to it.
    Canvas d(4, 4);
    Line(d.Raster(), XRect(-100, -100, 100, 100), {0, 3}, {50, 3}, 5, kCopyMode);
    EXPECT_EQ(d.Picture()[3], "###."); // cut at the last column, which is the end point
    EXPECT_TRUE(d.GuardIntact());
    // Lines that miss the box draw nothing.
    Canvas e(4, 4);
    Line(e.Raster(), Box(e), {-5, -1}, {10, -1}, 5, kCopyMode);
    // This box has its right and bottom before its left and top, so it contains nothing.
    Line(e.Raster(), XRect(2, 2, 1, 1), {0, 0}, {3, 3}, 5, kCopyMode);
    EXPECT_EQ(e.Picture(), (std::vector<std::string>{"....", "....", "....", "...."}));
}

TEST(ZRaster, WildLinesAndShapesNeverWriteOutsideTheRaster) {
    // A fixed seed, so that a failing run can be repeated.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int32_t> near(-40, 60);
    std::uniform_int_distribution<int32_t> far(INT32_MIN, INT32_MAX);
    for (bool bottomUp : {false, true}) {
        Canvas c(17, 13, bottomUp);
        for (int i = 0; i < 3000; ++i) {
            // Every third round draws from the whole int32 range, to reach the arithmetic at its
            // limits; the others stay near the raster, where cutting happens. LineBothEnds gets
            // only the near values.
            auto pick = [&] { return i % 3 == 0 ? far(rng) : near(rng); };
            const XPoint a(pick(), pick());
            const XPoint b(pick(), pick());
            const XRect box(near(rng), near(rng), near(rng), near(rng));
            Line(c.Raster(), box, a, b, 5, i & 1);
            if (i % 3 != 0) {
                LineBothEnds(c.Raster(), box, a, b, 5);
            }
            Fill(c.Raster(), XRect(pick(), pick(), pick(), pick()), 5, kXorMode);
        }
        EXPECT_TRUE(c.GuardIntact());
    }
}

TEST(ZRaster, FillSetsOrTogglesASpanOfRows) {
    Canvas c(5, 4);
    // Right and bottom are outside: columns 1 to 3 and rows 1 to 2 are set.
    Fill(c.Raster(), XRect(1, 1, 4, 3), 5, kCopyMode);
    EXPECT_EQ(c.Picture(), (std::vector<std::string>{".....", ".###.", ".###.", "....."}));
    Fill(c.Raster(), XRect(-3, 2, 99, 9), 5, kXorMode);
    // The rectangle is cut to rows 2 and 3. There 5 ^ 5 = 0 clears what was set and 0 ^ 5 = 5 sets
    // the rest, so the same call again restores the picture.
    EXPECT_EQ(c.Picture(), (std::vector<std::string>{".....", ".###.", "#...#", "#####"}));
    Fill(c.Raster(), XRect(-3, 2, 99, 9), 5, kXorMode);
    EXPECT_EQ(c.Picture(), (std::vector<std::string>{".....", ".###.", ".###.", "....."}));
    Fill(c.Raster(), XRect(0, 0, 5, 4), 5, 2); // an unknown mode draws nothing
    EXPECT_EQ(c.Picture()[0], ".....");
}

TEST(ZRaster, BothEndsLineOfTheHelpers) {
    Canvas c(5, 3);
    LineBothEnds(c.Raster(), c.Raster().Bounds(), {0, 0}, {3, 1}, 5);
    EXPECT_EQ(c.Picture(), (std::vector<std::string>{"##...", "..##.", "....."}));
    Canvas d(5, 3);
    LineBothEnds(d.Raster(), d.Raster().Bounds(), {2, 2}, {2, 2}, 5);
    // A single point gives one pixel, where Line draws none.
    EXPECT_EQ(d.Picture()[2], "..#..");
    Canvas e(5, 3);
    LineBothEnds(e.Raster(), XRect(1, 0, 3, 3), {-5, 1}, {9, 1}, 5);
    // Cut to columns 1 and 2, with both of them drawn, as the box's right edge 3 is outside.
    EXPECT_EQ(e.Picture()[1], ".##..");
}

TEST(ZRaster, EllipseWalkPlotsASymmetricOutline) {
    Canvas c(5, 5);
    // Each step passes a left and right column and an upper and lower row, and their four corners
    // are plotted. In copy mode it does no harm when corners coincide.
    WalkEllipse({0, 0, 5, 5, 0, 0}, [&](int32_t l, int32_t r, int32_t u, int32_t b) {
        for (auto [x, y] : {std::pair{l, u}, {r, u}, {l, b}, {r, b}}) {
            Fill(c.Raster(), XRect(x, y, x + 1, y + 1), 5, kCopyMode);
        }
    });
    EXPECT_EQ(c.Picture(), (std::vector<std::string>{".###.", "#...#", "#...#", "#...#", ".###."}));
    // An even box: the right half mirrors the left one column further on.
    Canvas d(6, 4);
    WalkEllipse({0, 0, 6, 4, 0, 0}, [&](int32_t l, int32_t r, int32_t u, int32_t b) {
        for (auto [x, y] : {std::pair{l, u}, {r, u}, {l, b}, {r, b}}) {
            Fill(d.Raster(), XRect(x, y, x + 1, y + 1), 5, kCopyMode);
        }
    });
    for (const std::string &row : d.Picture()) {
        // Equal to itself reversed means left and right mirror each other; rows 0 and 3 are
        // compared for top and bottom.
        EXPECT_EQ(row, std::string(row.rbegin(), row.rend()));
    }
    EXPECT_EQ(d.Picture()[0], d.Picture()[3]);
    // Degenerate boxes end at once.
    int plots = 0;
    WalkEllipse({0, 0, 0, 0, 0, 0}, [&](int32_t, int32_t, int32_t, int32_t) { ++plots; });
    WalkEllipse({0, 0, -7, 3, 0, 0}, [&](int32_t, int32_t, int32_t, int32_t) { ++plots; });
    // Only a bound, not an exact count: what matters is that the walk ends for an empty and a
    // negative width.
    EXPECT_LT(plots, 10);
}

TEST(ZRaster, ShapesInXorModeToggleEachPixelOnce) {
    Canvas c(6, 6);
    auto shape = [](const ZRaster &r, uint8_t index, int32_t mode) {
        // Two overlapping spans and a line across them: many pixels touched twice.
        Fill(r, XRect(0, 0, 4, 4), index, mode);
        Fill(r, XRect(2, 2, 6, 6), index, mode);
        Line(r, XRect(0, 0, 5, 5), {0, 5}, {5, 0}, index, mode);
    };
    DrawShape(c.Raster(), 5, kXorMode, shape);
    Canvas reference(6, 6);
    // In copy mode repeated touches change nothing, so on a blank canvas this gives exactly the
    // pixels the shape covers.
    DrawShape(reference.Raster(), 5, kCopyMode, shape);
    EXPECT_EQ(c.Picture(), reference.Picture());
    DrawShape(c.Raster(), 5, kXorMode, shape);
    // A second toggle of the same pixels has to leave the canvas blank again.
    EXPECT_EQ(c.Picture(), Canvas(6, 6).Picture());
}
