/*
 * Checks how DeviceContext copies DIBs and fills rectangles, on a memory surface and on the shared
 * palette display. TestDib gives every picture pixel a value that tells its position, so a byte
 * found on the surface shows which source pixel it came from. With DIB_PAL_COLORS the bytes reach
 * a memory surface unchanged, with DIB_RGB_COLORS they are matched to the selected palette, and on
 * the display they pass through the realised palette. The last test changes the display singleton
 * and resets it when done.
 */
#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// A DIB of width x height whose pixel at (x, y) (y = 0 at the top of the picture) is
// 10 * y + x, in the given row order, with palette-index colours 0-255.
struct TestDib {
    TestDib(int32_t w, int32_t h, bool topDown) : width(w), height(h) {
        // DIB rows are padded to a multiple of four bytes: a width of 2 gives (16 + 31) / 32 * 4 =
        // 4. The padding keeps 0xEE, so a wrong row step shows up as 238.
        rowBytes = ((w * 8 + 31) / 32) * 4;
        bits.assign(static_cast<size_t>(rowBytes * h), 0xEE);
        info.header.width = w;
        info.header.height = topDown ? -h : h;
        for (int32_t y = 0; y < h; ++y) {
            // In a bottom-up DIB the top of the picture is stored last: with h = 5, picture row 0
            // goes to stored row 4. The sign of the header's height tells the two orders apart.
            const int32_t row = topDown ? y : h - 1 - y;
            for (int32_t x = 0; x < w; ++x) {
                bits[static_cast<size_t>(row * rowBytes + x)] = static_cast<uint8_t>(10 * y + x);
            }
        }
        // An identity table: byte n means palette index n, so tests can compare surface bytes with
        // the picture's own values.
        for (uint32_t i = 0; i < 256; ++i) {
            info.SetPaletteIndex(i, static_cast<uint16_t>(i));
        }
    }
    int32_t width, height, rowBytes;
    std::vector<uint8_t> bits;
    BitmapInfo info;
};

class MemoryDcTest : public ::testing::Test {
protected:
    MemoryDcTest() : pixels(10 * 6, 0), dc(Surface8{pixels.data(), 10, 6, 10}) {}
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * 10 + x)]; }
    // Must stay ahead of dc: members are initialised in declaration order, and dc is built from
    // this vector's address.
    std::vector<uint8_t> pixels;
    DeviceContext dc;
};

} // namespace

TEST(BitmapInfoTest, ColourEntriesHoldQuadsOrTwoIndicesEach) {
    BitmapInfo info;
    info.SetQuad(1, RgbQuad{1, 2, 3, 0});
    EXPECT_EQ(info.colors[4], 1);
    EXPECT_EQ(info.colors[6], 3);
    // Index entries take two bytes, low byte first, so entry 1 sits at bytes 2 and 3. Quads take
    // four, so quad 1 began at byte 4. Both share one table.
    info.SetPaletteIndex(1, 0x1234);
    EXPECT_EQ(info.colors[2], 0x34);
    EXPECT_EQ(info.colors[3], 0x12);
    EXPECT_EQ(info.PaletteIndex(1), 0x1234);
    EXPECT_EQ(info.header.size, 40u);
    EXPECT_EQ(info.header.bitCount, 8);
}

TEST_F(MemoryDcTest, SourceYCountsFromTheBottomInBothRowOrders) {
    for (bool topDown : {true, false}) {
        TestDib dib(4, 5, topDown);
        // Cleared for each row order, so the second pass can't succeed on pixels left by the
        // first.
        std::fill(pixels.begin(), pixels.end(), 0);
        // Rows 1-2 of the picture: ySrc = 5 - 1 - 2 = 2.
        EXPECT_EQ(dc.StretchDIBits(0, 0, 3, 2, 1, 2, 3, 2, dib.bits.data(), dib.info,
                                   DIB_PAL_COLORS, SRCCOPY),
                  2);
        EXPECT_EQ(At(0, 0), 11) << topDown;
        EXPECT_EQ(At(2, 0), 13);
        EXPECT_EQ(At(0, 1), 21);
        EXPECT_EQ(At(3, 0), 0);
        EXPECT_EQ(At(0, 2), 0);
    }
}

TEST_F(MemoryDcTest, StretchesByNearestPixelAndClipsToSurfaceClipAndSource) {
    TestDib dib(2, 2, true);
    // Each source pixel covers a 2 x 2 block: device (2, 1) shows source (1, 0) and (3, 3) shows
    // source (1, 1), which is 11. The result counts the 4 rows drawn, not the 2 read.
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, dib.bits.data(), dib.info, DIB_PAL_COLORS,
                               SRCCOPY),
              4);
    EXPECT_EQ(At(0, 0), 0);
    EXPECT_EQ(At(1, 1), 0);
    EXPECT_EQ(At(2, 1), 1);
    EXPECT_EQ(At(3, 3), 11);

    std::fill(pixels.begin(), pixels.end(), 99);
    IntRect clip{2, 1, 3, 20};
    // Chosen before the origin moves and in device pixels: column 2 alone, from row 1 down past
    // the surface's end.
    dc.SelectClipRect(&clip);
    dc.SetViewportOrg(1, 0);
    // A source rectangle reaching above the picture draws only what the picture holds:
    // srcTop = 2 - (-3) - 10 = -5, so device row y shows picture row y - 5.
    dc.StretchDIBits(0, 0, 4, 10, 0, -3, 4, 10, dib.bits.data(), dib.info, DIB_PAL_COLORS, SRCCOPY);
    EXPECT_EQ(At(2, 5), 1);  // logical column 1 of picture row 0
    EXPECT_EQ(At(1, 5), 99); // clipped on the left
    EXPECT_EQ(At(3, 5), 99); // clipped on the right
    EXPECT_EQ(At(2, 4), 99); // picture row -1 does not exist
    // One pixel of 60 changes. The clip leaves a single column, and picture row 1 would land on
    // device row 6, below the surface.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 99), 59);
    dc.SelectClipRect(nullptr);
    EXPECT_EQ(dc.GetClipBox().right, 10);
}

TEST_F(MemoryDcTest, RefusesWhatItCannotDraw) {
    TestDib dib(2, 2, true);
    // Three refusals, each answered with 0 rows: a zero width, a raster operation other than
    // SRCCOPY, and a target wholly right of the 10 columns.
    EXPECT_EQ(dc.StretchDIBits(0, 0, 0, 2, 0, 0, 2, 2, dib.bits.data(), dib.info, DIB_PAL_COLORS,
                               SRCCOPY),
              0);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, dib.bits.data(), dib.info, DIB_PAL_COLORS,
                               0x00EE0086),
              0);
    EXPECT_EQ(dc.StretchDIBits(20, 0, 2, 2, 0, 0, 2, 2, dib.bits.data(), dib.info, DIB_PAL_COLORS,
                               SRCCOPY),
              0);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 60);
}

TEST_F(MemoryDcTest, RgbColoursGoToTheNearestEntryOfTheSelectedPalette) {
    LogPalette log;
    log.numEntries = 3;
    log.entries[0] = PaletteEntry{0, 0, 0, 0};
    log.entries[1] = PaletteEntry{200, 0, 0, 0};
    log.entries[2] = PaletteEntry{0, 0, 200, 0};
    CPalette palette;
    palette.CreatePalette(log);
    dc.SelectPalette(palette.GetHandle(), false);

    TestDib dib(2, 1, true);
    // The quad's bytes run blue, green, red, the reverse of PaletteEntry. Source bytes 0 and 1
    // pick these two quads, and each goes to the palette entry closest in colour.
    dib.info.SetQuad(0, RgbQuad{250, 10, 10, 0}); // bluish
    dib.info.SetQuad(1, RgbQuad{0, 0, 180, 0});   // reddish
    dc.StretchDIBits(0, 0, 2, 1, 0, 0, 2, 1, dib.bits.data(), dib.info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(At(0, 0), 2);
    EXPECT_EQ(At(1, 0), 1);

    dc.FillSolidRect(IntRect{0, 1, 2, 2}, 0x0000F0); // red COLORREF
    EXPECT_EQ(At(0, 1), 1);
    EXPECT_EQ(At(2, 1), 0);
}

TEST(DisplayDcTest, PaletteIndicesGoThroughTheRealisation) {
    PaletteDisplay &display = PaletteDisplay::Instance();
    // The display is one object for the whole process, so its size and palette are set afresh here
    // and put back at the end.
    display.Reset(4, 2);
    LogPalette log;
    log.numEntries = 2;
    log.entries[0] = PaletteEntry{1, 2, 3, 5};
    log.entries[1] = PaletteEntry{255, 255, 255, 0};
    CPalette palette;
    palette.CreatePalette(log);

    DeviceContext dc;
    EXPECT_TRUE(dc.IsDisplay());
    EXPECT_EQ(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, RC_PALETTE);
    EXPECT_EQ(dc.GetDeviceCaps(NUMRESERVED), 20);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4);
    EXPECT_EQ(dc.SelectPalette(palette.GetHandle(), false), nullptr);
    // One system entry had to be set: white was already among the static colours, so only the
    // first entry needed a place.
    EXPECT_EQ(dc.RealizePalette(), 1u);

    TestDib dib(2, 1, true);
    dc.StretchDIBits(0, 0, 2, 1, 0, 0, 2, 1, dib.bits.data(), dib.info, DIB_PAL_COLORS, SRCCOPY);
    auto surface = display.GetSurface();
    EXPECT_EQ(surface.bits[0], 10);  // the flagged entry took the first free system entry
    EXPECT_EQ(surface.bits[1], 255); // white is the static white

    // The surface fetched earlier still refers to the display's own pixels, so this fill can be
    // seen through it.
    dc.FillSolidRect(IntRect{0, 0, 4, 2}, 0x000000);
    EXPECT_EQ(surface.bits[0], 0);

    // The same DC answers differently at once, as its capabilities follow the display's current
    // mode.
    display.SetPaletteDevice(false);
    EXPECT_EQ(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(dc.GetDeviceCaps(NUMRESERVED), 0);
    display.Reset();
}
