/*
 * Checks how a picture is cut into horizontal bands and sent to a print job. A recording job keeps
 * the destination, clip and pixels of each band, and the tests compare them with the bands from
 * ComputeBands or with rectangles worked out by hand. The number of bands comes from a stored
 * preference with a default of 4, so tests that count on the default need the fresh store that the
 * fixture provides. The last tests go through the general drawer calls for text, shapes and pixel
 * maps.
 */
#include "framework/media/XPrinterDrawer.h"

#include "framework/media/XFontSpec.h"
#include "framework/media/XPixelMap.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/framework/media/RecordingPrinter.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace testsupport;

namespace {

// A picture whose every pixel tells where it came from: row y, column x holds (7y + x) & 0xFF.
struct Picture {
    // Rows are padded to a multiple of 4 bytes, so a width of 50 takes 53 & ~3 = 52 bytes. A
    // reader that steps by the width instead of rowBytes would drift by 2 bytes a row, and the
    // pattern would show it.
    Picture(int32_t w, int32_t h) : width(w), height(h), rowBytes((w + 3) & ~3) {
        bits.resize(static_cast<size_t>(rowBytes) * h);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                // The cast keeps the low 8 bits: row 36, column 4 gives 252 + 4 = 256, stored as
                // 0.
                bits[static_cast<size_t>(y) * rowBytes + x] = static_cast<uint8_t>(7 * y + x);
            }
        }
        // The palette maps every index to itself, so each of its entries is distinct.
        std::iota(palette, palette + 256, 0u);
    }
    // The result points into this object's pixel buffer, so the Picture has to stay alive and
    // unchanged while it is in use.
    platform::PrintPixels Pixels() const { return {bits.data(), width, height, rowBytes, palette}; }
    // Collects the pixels of a rectangle row by row without the padding, which is the form the
    // recorded bands are compared in. Right and bottom are exclusive, and the rectangle must lie
    // inside the picture because nothing is checked here.
    std::vector<uint8_t> Rows(const XRect &r) const {
        std::vector<uint8_t> out;
        for (int32_t y = r.top; y < r.bottom; ++y) {
            for (int32_t x = r.left; x < r.right; ++x) {
                out.push_back(bits[static_cast<size_t>(y) * rowBytes + x]);
            }
        }
        return out;
    }

    int32_t width;
    int32_t height;
    int32_t rowBytes;
    std::vector<uint8_t> bits;
    uint32_t palette[256];
};

std::vector<int32_t> DestHeights(const std::vector<XPrinterDrawer::Band> &bands) {
    std::vector<int32_t> out;
    for (const auto &b : bands) {
        out.push_back(b.dest.Height());
    }
    return out;
}

std::vector<int32_t> SourceHeights(const std::vector<XPrinterDrawer::Band> &bands) {
    std::vector<int32_t> out;
    for (const auto &b : bands) {
        out.push_back(b.source.Height());
    }
    return out;
}

// The application store lives in a temporary folder for each test.
class XPrinterDrawerTest : public PrefsTest {
protected:
    RecordingPrintJob job_;
    // Declared after job_ because it is built from it; members are constructed in order of
    // declaration and destroyed in reverse.
    XPrinterDrawer drawer_{job_};
};

} // namespace

TEST_F(XPrinterDrawerTest, EveryRowReachesThePage) {
    struct Case {
        int32_t destHeight;
        int32_t sourceHeight;
        int32_t steps;
        std::vector<int32_t> dest;
        std::vector<int32_t> source;
    };
    // The band count is the smallest of the steps, the destination rows and the source rows. Each
    // side is divided by it rounding down, and the last band takes the remainder: 1003 rows in 4
    // give 250 three times and then 253, and 603 give 150 three times and then 153.
    const Case cases[] = {
        {1003, 603, 4, {250, 250, 250, 253}, {150, 150, 150, 153}},
        {100, 100, 1, {100}, {100}},
        {12, 12, 4, {3, 3, 3, 3}, {3, 3, 3, 3}},
        {3, 1000, 4, {1, 1, 1}, {333, 333, 334}}, // never more bands than destination rows
        {900, 2, 7, {450, 450}, {1, 1}},          // nor than source rows
        {50, 40, 1000000, std::vector<int32_t>(40, 1), std::vector<int32_t>(40, 1)},
    };
    for (const Case &c : cases) {
        // Both rectangles start away from zero, so bands counted from 0 rather than from the
        // rectangle's own top would fail.
        const XRect dest(10, 20, 110, 20 + c.destHeight);
        const XRect source(3, 5, 43, 5 + c.sourceHeight);
        const auto bands = XPrinterDrawer::ComputeBands(source, dest, c.steps);
        // Here 40 source rows limit the count to 40 bands. 50 / 40 rounds down to 1, so 39 bands
        // take one row each and the last takes the other 11, which the table's plain list of ones
        // does not express.
        if (c.destHeight == 50) {
            EXPECT_EQ(DestHeights(bands).size(), 40u);
            EXPECT_EQ(bands.back().dest.Height(), 11);
            continue;
        }
        EXPECT_EQ(DestHeights(bands), c.dest) << c.destHeight << " rows in " << c.steps;
        EXPECT_EQ(SourceHeights(bands), c.source) << c.sourceHeight << " rows in " << c.steps;
        // The bands follow one another and cover both rectangles exactly.
        int32_t destTop = dest.top;
        int32_t sourceTop = source.top;
        for (const auto &band : bands) {
            EXPECT_EQ(band.dest.left, dest.left);
            EXPECT_EQ(band.dest.right, dest.right);
            EXPECT_EQ(band.source.left, source.left);
            EXPECT_EQ(band.source.right, source.right);
            EXPECT_EQ(band.dest.top, destTop);
            EXPECT_EQ(band.source.top, sourceTop);
            destTop = band.dest.bottom;
            sourceTop = band.source.bottom;
        }
        EXPECT_EQ(destTop, dest.bottom);
        EXPECT_EQ(sourceTop, source.bottom);
    }
}

TEST_F(XPrinterDrawerTest, BandsCarryTheirOwnRowsOfThePicture) {
    const Picture picture(50, 603);
    // The source leaves out 4 columns on the left and 6 on the right, so the recorded width of 40
    // shows that columns are cut as well as rows.
    const XRect source(4, 0, 44, 603);
    const XRect dest(100, 200, 1100, 1203);
    drawer_.CopyPixels(picture.Pixels(), source, dest, nullptr, 0);

    // The 4 matches the default preference, as nothing has been stored in this test.
    const auto bands = XPrinterDrawer::ComputeBands(source, dest, 4);
    ASSERT_EQ(job_.pictures.size(), 4u);
    for (size_t i = 0; i < bands.size(); ++i) {
        const RecordedPicture &got = job_.pictures[i];
        const XRect &want = bands[i].dest;
        EXPECT_EQ(got.dest, (platform::PrintRect{want.left, want.top, want.right, want.bottom}));
        EXPECT_FALSE(got.clipped);
        EXPECT_EQ(got.width, 40);
        // The pixels arrive at source size; the enlargement from 603 to 1003 rows is carried by
        // the destination rectangle alone.
        EXPECT_EQ(got.pixels, picture.Rows(bands[i].source)) << "band " << i;
    }
}

TEST_F(XPrinterDrawerTest, BandingPreference) {
    // Serves as the fallback for a missing key, so it must be a value that no case below stores.
    constexpr int32_t kAbsent = INT32_MIN + 1;
    XPrefs &app = GetAppPrefs();
    auto stored = [&] { return app.GetIntPref(30013, 30019, kAbsent, INT32_MIN, INT32_MAX); };
    // With 100 source and 1000 destination rows neither side limits the count, so the number of
    // pictures is the number of steps in use. A new job for each run starts the count from zero.
    auto bandsPrinted = [] {
        const Picture picture(20, 100);
        RecordingPrintJob job;
        XPrinterDrawer(job).CopyPixels(picture.Pixels(), XRect(0, 0, 20, 100),
                                       XRect(0, 0, 200, 1000), nullptr, 0);
        return job.pictures.size();
    };

    // Absent: the default, then written so the key shows it.
    ASSERT_EQ(stored(), kAbsent);
    EXPECT_EQ(bandsPrinted(), 4u);
    EXPECT_EQ(stored(), 4);

    struct Case {
        int32_t stored;
        size_t bands;
    };
    // Values below 1 print the picture in one piece, yet stay in the store as they were.
    const Case cases[] = {{4, 4}, {7, 7}, {0, 1}, {-12, 1}};
    for (const Case &c : cases) {
        app.SetLongPref(30013, 30019, c.stored);
        EXPECT_EQ(bandsPrinted(), c.bands) << c.stored;
        EXPECT_EQ(stored(), c.stored) << "a value other than the default is never rewritten";
    }
}

TEST_F(XPrinterDrawerTest, ClipCutsThePictureWithoutSquashingIt) {
    const Picture picture(40, 40);
    const XRect source(0, 0, 40, 40);
    const XRect dest(0, 0, 400, 400); // bands of 100 rows

    // A clip over the second and third bands: those two print, whole and cut to the clip.
    const XRect clip(50, 150, 300, 250);
    drawer_.CopyPixels(picture.Pixels(), source, dest, &clip, 0);
    ASSERT_EQ(job_.pictures.size(), 2u);
    // The destination stays the full band and the clip travels beside it. Shrinking the
    // destination to the clip while still sending 10 source rows would squash the picture.
    EXPECT_EQ(job_.pictures[0].dest, (platform::PrintRect{0, 100, 400, 200}));
    EXPECT_EQ(job_.pictures[1].dest, (platform::PrintRect{0, 200, 400, 300}));
    for (const RecordedPicture &band : job_.pictures) {
        EXPECT_TRUE(band.clipped);
        EXPECT_EQ(band.clip, (platform::PrintRect{50, 150, 300, 250}));
        EXPECT_EQ(band.height, 10);
    }
    EXPECT_EQ(job_.pictures[0].pixels, picture.Rows(XRect(0, 10, 40, 20)));

    // A clip that does not meet the destination prints nothing.
    job_.pictures.clear();
    // Its rows overlap the first band, but it starts at x 500, beyond the destination's right edge
    // at 400.
    const XRect away(500, 0, 600, 100);
    drawer_.CopyPixels(picture.Pixels(), source, dest, &away, 0);
    EXPECT_TRUE(job_.pictures.empty());
}

TEST_F(XPrinterDrawerTest, SourceIsCutToThePicture) {
    const Picture picture(10, 10);
    // Twice as wide as the picture and starting above it: only the picture's own pixels are read,
    // and they land where they would have landed.
    drawer_.CopyPixels(picture.Pixels(), XRect(0, -10, 20, 10), XRect(0, 0, 200, 200), nullptr, 0);
    ASSERT_FALSE(job_.pictures.empty());
    int32_t rows = 0;
    std::vector<uint8_t> pixels;
    for (const RecordedPicture &band : job_.pictures) {
        // The scale is 10 to 1. The picture fills the left half and the lower half of the source,
        // so it lands on x 0 to 100 and y 100 to 200.
        EXPECT_EQ(band.dest.left, 0);
        EXPECT_EQ(band.dest.right, 100);
        rows += band.height;
        // Joining the bands in the order they were recorded gives the picture back only if they
        // were sent from top to bottom.
        pixels.insert(pixels.end(), band.pixels.begin(), band.pixels.end());
    }
    EXPECT_EQ(job_.pictures.front().dest.top, 100);
    EXPECT_EQ(job_.pictures.back().dest.bottom, 200);
    EXPECT_EQ(rows, 10);
    EXPECT_EQ(pixels, picture.Rows(XRect(0, 0, 10, 10)));
}

TEST_F(XPrinterDrawerTest, NothingToPrint) {
    const Picture picture(10, 10);
    platform::PrintPixels none = picture.Pixels();
    none.bits = nullptr;
    const XRect all(0, 0, 10, 10);
    drawer_.CopyPixels(none, all, all, nullptr, 0);
    drawer_.CopyPixels(picture.Pixels(), XRect(5, 5, 5, 9), all, nullptr, 0); // empty source
    // The preference is not even read, so its default is not written.
    EXPECT_EQ(GetAppPrefs().GetIntPref(30013, 30019, -1, INT32_MIN, INT32_MAX), -1);
    drawer_.CopyPixels(picture.Pixels(), all, XRect(0, 0, 0, 10), nullptr, 0);  // empty destination
    drawer_.CopyPixels(picture.Pixels(), all, XRect(0, 10, 10, 0), nullptr, 0); // upside down
    drawer_.CopyPixels(picture.Pixels(), XRect(20, 20, 30, 30), all, nullptr, 0); // off the picture
    EXPECT_TRUE(job_.pictures.empty());
}

TEST_F(XPrinterDrawerTest, IsAPortDrawerWhoseTextGoesToThePrinter) {
    // Calls go through the base type, as general drawing code would make them, so the overrides
    // are what is tested.
    XDrawer &drawer = drawer_;
    EXPECT_EQ(drawer.GetSize(), XSize(5100, 6600)); // the printable area
    drawer.SetOrigin({100, 200});
    drawer.DrawText("Dear\nreader", XRect(0, 0, 3000, 3000),
                    XTextSpec(XFontSpec("Arial", 12, 0), kRed, 0));
    // The line break splits the text, and each line reaches the job as a call of its own without
    // the break.
    EXPECT_EQ(job_.calls, (std::vector<std::string>{"DrawText:Dear", "DrawText:reader"}));
    job_.calls.clear();
    drawer.FillRect(XRect(0, 0, 100, 100), kRed); // shapes have nothing to draw on
    EXPECT_TRUE(job_.calls.empty());
}

TEST_F(XPrinterDrawerTest, PixelMapsGoToThePrinterRowByRow) {
    // A width of 5 is not a multiple of 4, so any padding at the end of the map's rows would turn
    // up among the printed values.
    XPixelMap map(XSize(5, 3));
    {
        XLocker lock(map);
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                *map.GetPixelAddress(x, y) = static_cast<uint8_t>(10 * y + x);
            }
        }
    }
    drawer_.DrawPixelMapAt({50, 60}, map, nullptr, 0);
    std::vector<uint8_t> printed;
    for (const auto &picture : job_.pictures) {
        EXPECT_EQ(picture.width, 5);
        printed.insert(printed.end(), picture.pixels.begin(), picture.pixels.end());
    }
    EXPECT_EQ(printed,
              (std::vector<uint8_t>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24}));
    EXPECT_EQ(job_.pictures.front().dest.left, 50);
    // The map prints at its own size, so 3 rows from y 60 end at 63.
    EXPECT_EQ(job_.pictures.back().dest.bottom, 63);
}
