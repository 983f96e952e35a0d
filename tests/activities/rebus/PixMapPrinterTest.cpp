// The pixel-map print job: one page, the whole map scaled as far as the printable area allows
// without distortion, at the page's top-left corner.

#include "activities/rebus/easel/PixMapPrinter.h"

#include "framework/media/XPixelMap.h"
#include "tests/activities/rebus/TestPrinter.h"
#include "tests/framework/core/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::PrintRect;

// The fixture pairs the printer with a backend that keeps what it is sent. A test sets the page in
// backend_.info, lets ChoosePrinter() work out the destination from it, calls Print(), and then
// reads the finished document through Last().
class PixMapPrinterTest : public testsupport::PrefsTest {
protected:
    // The rectangle that the recorded pictures (the bands of one map) cover.
    PrintRect Covered() const {
        // Starts from the first picture and not from an empty rectangle, whose zeros would hide a
        // map printed away from the corner. With no picture recorded, at(0) throws and the test
        // fails.
        PrintRect all = backend_.Last()->pictures.at(0).dest;
        for (const auto &picture : backend_.Last()->pictures) {
            all.left = std::min(all.left, picture.dest.left);
            all.top = std::min(all.top, picture.dest.top);
            all.right = std::max(all.right, picture.dest.right);
            all.bottom = std::max(all.bottom, picture.dest.bottom);
        }
        return all;
    }

    printtest::TestPrinter printer_;
    // Must stay below printer_: members are initialised in order of declaration, and this refers
    // into it.
    printtest::KeepingBackend &backend_ = printer_.backend;
};

TEST_F(PixMapPrinterTest, LargestScaleThatFitsFromTheTopLeftCorner) {
    struct Case {
        XSize map;
        platform::PrintPageInfo area;
        XRect dest;
    };
    // The tighter side sets the scale: 200 x 100 on 1000 x 1000 grows by 1000 / 200 = 5 to 1000 x
    // 500, and 100 x 300 by 1000 / 300 to 333 x 1000, the fraction dropped. With margins, 1000 -
    // 75 = 925 is less than 1000 - 50 = 950, so the square becomes 925.
    const Case cases[] = {
        {{200, 100}, {600, 600, 1000, 1000, 0, 0, 1000, 1000}, XRect(0, 0, 1000, 500)},
        {{640, 480}, {300, 300, 2400, 3300, 0, 0, 2400, 3300}, XRect(0, 0, 2400, 1800)},
        {{100, 300}, {600, 600, 1000, 1000, 0, 0, 1000, 1000}, XRect(0, 0, 333, 1000)},
        {{50, 50}, {600, 600, 500, 500, 0, 0, 500, 500}, XRect(0, 0, 500, 500)},
        // Unprintable margins of 75 and 50 shrink the area; the picture still starts at (0, 0).
        {{100, 100}, {600, 600, 1150, 1100, 75, 50, 1000, 1000}, XRect(0, 0, 925, 925)},
    };
    for (const Case &c : cases) {
        backend_.info = c.area;
        XPixelMap map(c.map);
        PixMapPrinter printer(&map);
        ASSERT_TRUE(printer.ChoosePrinter());
        EXPECT_EQ(printer.GetDestRect(), c.dest) << c.map.width << " x " << c.map.height;
        printer.Print();
        const PrintRect covered = Covered();
        // The map may go out in several bands, so their union is compared with the planned
        // rectangle.
        EXPECT_EQ(XRect(covered.left, covered.top, covered.right, covered.bottom), c.dest);
        EXPECT_EQ(std::count(backend_.Last()->calls.begin(), backend_.Last()->calls.end(),
                             std::string("StartPage")),
                  1)
            << "one page";
    }
}

TEST_F(PixMapPrinterTest, PrintsTheWholeMapOnOnePage) {
    backend_.info = {600, 600, 400, 400, 0, 0, 400, 400};
    XPixelMap map(XSize(4, 2));
    {
        // The lock ends with this block, before the map is printed.
        XLocker lock(map);
        // Gives each pixel its own nonzero value, 1 to 4 in the first row and 11 to 14 in the
        // second, so that a lost, repeated or swapped row shows.
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < 4; ++x) {
                *map.GetPixelAddress(x, y) = static_cast<uint8_t>(10 * y + x + 1);
            }
        }
    }
    PixMapPrinter printer(&map);
    ASSERT_TRUE(printer.ChoosePrinter());
    printer.Print();
    const auto &calls = backend_.Last()->calls;
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(calls.front().rfind("StartDoc", 0), 0u);
    EXPECT_EQ(calls.back(), "EndDoc");
    std::vector<uint8_t> pixels;
    for (const auto &picture : backend_.Last()->pictures) {
        pixels.insert(pixels.end(), picture.pixels.begin(), picture.pixels.end());
    }
    EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 2, 3, 4, 11, 12, 13, 14}));
}

} // namespace
