/*
 * Draws through a DeviceContext onto a small byte surface in memory and checks the bytes it
 * leaves. Each test calls Make first, sets pen, clip, origin or font, draws, and then reads the
 * pixels back through At, Picture or Count. Colours go in as COLORREFs and come out as palette
 * indices, so red shows as 1 and white as 2, while 9 marks a pixel nothing has touched. Many
 * checks turn on whether a coordinate is logical, and so shifted by the viewport origin, or
 * already a device pixel.
 */
#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr uint32_t kRed = 0x0000FF; // COLORREF: red in the low byte
constexpr uint32_t kWhite = 0xFFFFFF;

// A memory DC on a w x h surface of value 9, with a palette whose entry 1 is red, 2 white.
class DrawDC : public ::testing::Test {
protected:
    // Can be called again within a test to start over: the new DeviceContext has none of the old
    // pen, clip or origin. The pixels must be assigned before the DC is built, because the surface
    // takes their raw address and assign may move them.
    void Make(int32_t w, int32_t h) {
        width_ = w;
        height_ = h;
        pixels_.assign(static_cast<size_t>(w) * h, 9);
        dc_ = std::make_unique<DeviceContext>(Surface8{pixels_.data(), w, h, w});
        LogPalette lp;
        lp.numEntries = 3;
        lp.entries[0] = {0, 0, 0, 0};
        lp.entries[1] = {255, 0, 0, 0};
        lp.entries[2] = {255, 255, 255, 0};
        dc_->SelectPalette(std::make_shared<PaletteObject>(lp), false);
    }
    uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // '#' where the pixel is `value`, '.' where it is still 9, '?' otherwise.
    std::vector<std::string> Picture(uint8_t value) const {
        std::vector<std::string> rows;
        for (int y = 0; y < height_; ++y) {
            std::string row;
            for (int x = 0; x < width_; ++x) {
                row += At(x, y) == value ? '#' : (At(x, y) == 9 ? '.' : '?');
            }
            rows.push_back(row);
        }
        return rows;
    }
    int Count(uint8_t value) const {
        int n = 0;
        for (uint8_t p : pixels_) {
            n += p == value;
        }
        return n;
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
    // Declared before dc_ so that it is destroyed after it; the DC's surface points into this
    // buffer.
    std::vector<uint8_t> pixels_;
    std::unique_ptr<DeviceContext> dc_;
};

} // namespace

TEST_F(DrawDC, LinesLeaveOutTheirEndPointAndKeepToTheClip) {
    Make(8, 3);
    dc_->SetPenColor(kRed);
    dc_->MoveTo(0, 1);
    dc_->LineTo(5, 1);
    EXPECT_EQ(Picture(1)[1], "#####...");
    dc_->LineTo(5, 1); // a point to itself draws nothing
    EXPECT_EQ(Count(1), 5);

    Make(8, 3);
    dc_->SetPenColor(kRed);
    // Set while the origin is still (0, 0), so it cuts out device columns 2 and 3. The later
    // origin of -10 doesn't move the clip, but it brings logical x 10 to device column 0.
    dc_->ExcludeClipRect({2, 0, 4, 3});
    dc_->SetViewportOrg(-10, 0);
    dc_->MoveTo(10, 0);
    dc_->LineTo(40, 0); // runs off the surface: cut, never written outside
    EXPECT_EQ(Picture(1)[0], "##..####");

    // A line billions of pixels long is cut to the surface before it is walked.
    Make(8, 3);
    dc_->SetPenColor(kRed);
    dc_->MoveTo(-2000000000, 1);
    dc_->LineTo(2000000000, 1);
    EXPECT_EQ(Picture(1)[1], "########");
    // The ends lie 4,000,000,000 apart on each axis, more than an int32_t can hold, so the cutting
    // has to work in a wider type.
    dc_->MoveTo(-2000000000, -2000000000);
    dc_->LineTo(2000000000, 2000000000); // the diagonal through (0, 0)
    EXPECT_EQ(At(0, 0), 1);
    EXPECT_EQ(At(2, 2), 1);
    EXPECT_EQ(At(7, 0), 9);
}

TEST_F(DrawDC, RegionsFillAndFrameInsideThemselves) {
    Make(10, 10);
    // The frame is 2 wide and 3 high inside rows and columns 1 to 8. Rows 1-3 and 6-8 are
    // therefore solid, and only rows 4 and 5 show the gap between columns 1-2 and 7-8.
    dc_->FrameRgn(Region::FromRect({1, 1, 9, 9}), kRed, 2, 3);
    const auto rows = Picture(1);
    EXPECT_EQ(rows[0], "..........");
    EXPECT_EQ(rows[1], ".########.");
    EXPECT_EQ(rows[3], ".########.");
    EXPECT_EQ(rows[4], ".##....##.");
    EXPECT_EQ(rows[5], ".##....##.");
    EXPECT_EQ(rows[6], ".########.");
    EXPECT_EQ(rows[8], ".########.");

    Make(6, 4);
    dc_->SetViewportOrg(1, 0);
    Region hole = Region::FromRect({0, 0, 6, 4}); // device pixels
    dc_->SelectClipRgn(&hole);
    dc_->ExcludeClipRect({1, 1, 2, 3}); // logical: device column 2
    // The region is logical: the origin moves it to device columns 1 to 10, which leaves column 0
    // untouched, and the clip cuts it at column 5.
    dc_->FillRgn(Region::FromRect({0, 0, 10, 10}), kRed);
    const auto filled = Picture(1);
    EXPECT_EQ(filled[0], ".#####");
    EXPECT_EQ(filled[1], ".#.###");
    EXPECT_EQ(filled[3], ".#####");
}

TEST_F(DrawDC, ClipQueriesAndSavedStates) {
    Make(10, 10);
    Region out;
    EXPECT_EQ(dc_->GetClipRgn(out), 0);
    // One shared corner is enough: columns and rows 8 and 9 are on the surface. The next rectangle
    // starts at column 10, just past the last one.
    EXPECT_TRUE(dc_->RectVisible({8, 8, 20, 20}));
    EXPECT_FALSE(dc_->RectVisible({10, 0, 20, 5}));

    // Saved before the origin and the clip change, so one RestoreDC undoes both.
    const int32_t level = dc_->SaveDC();
    dc_->SetViewportOrg(2, 2);
    EXPECT_EQ(dc_->IntersectClipRect({0, 0, 3, 3}), SIMPLEREGION); // device (2, 2, 5, 5)
    ASSERT_EQ(dc_->GetClipRgn(out), 1);
    EXPECT_EQ(out, Region::FromRect({2, 2, 5, 5}));
    EXPECT_TRUE(dc_->PtVisible(0, 0));
    // Logical (3, 0) is device (5, 2), and the right edge 5 is outside the clip.
    EXPECT_FALSE(dc_->PtVisible(3, 0));
    EXPECT_FALSE(dc_->RectVisible({3, 3, 9, 9}));
    dc_->FillSolidRect({0, 0, 10, 10}, kRed);
    EXPECT_EQ(Count(1), 9);

    EXPECT_TRUE(dc_->RestoreDC(level));
    EXPECT_EQ(dc_->GetClipRgn(out), 0);
    EXPECT_EQ(dc_->GetViewportOrgX(), 0);
    // The restore above used up the one saved state, so there is none left to go back to.
    EXPECT_FALSE(dc_->RestoreDC(-1));
}

TEST_F(DrawDC, TextPaintsOnlyTheTextColourInsideItsRectangle) {
    Make(120, 30);
    LogFont lf;
    lf.faceName = "Arial";
    lf.height = -16;
    dc_->SelectFont(CreateFontIndirect(lf));
    dc_->SetTextColor(kWhite);
    IntRect rect{2, 2, 60, 22};
    const int32_t height = dc_->DrawText("Harrowmere", rect, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(height, 10);
    int inside = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            const uint8_t p = At(x, y);
            // Any third value would mean a painted background or blended letter edges.
            ASSERT_TRUE(p == 9 || p == 2) << x << "," << y;
            if (p == 2) {
                ++inside;
                EXPECT_TRUE(x >= 2 && x < 60 && y >= 2 && y < 22) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inside, 40);

    // The top is 0 here, so the bottom that DT_CALCRECT writes can be compared directly with the
    // height returned by the first call.
    IntRect calc{0, 0, 1000, 0};
    dc_->DrawText("Harrowmere", calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_GT(calc.right, 60); // wider than the rectangle it was cut to
    EXPECT_EQ(calc.bottom, height);
    EXPECT_EQ(Count(2), inside); // measuring drew nothing
}
